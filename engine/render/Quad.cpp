/*
 * Turns a rectangle into four transformed corners and six indices, ready to be queued or drawn.
 */
#include "engine/render/Quad.h"

namespace engine {

TrianglesCommand makeQuad(Texture* texture, const AffineTransform& nodeToWorld, const Rect& rect,
                          const QuadTexCoords& texCoords, const Color4B& color) {
    const Vec2 corners[4] = {{rect.getMinX(), rect.getMinY()},
                             {rect.getMaxX(), rect.getMinY()},
                             {rect.getMinX(), rect.getMaxY()},
                             {rect.getMaxX(), rect.getMaxY()}};
    TrianglesCommand command;
    command.texture = texture;
    command.vertices.reserve(4);
    for (int i = 0; i < 4; ++i) command.vertices.push_back({nodeToWorld.apply(corners[i]), color, texCoords[i]});
    // The triangles share the diagonal between corners 1 and 2, and both run in the same turning
    // direction: 0, 1, 2 and 2, 1, 3.
    command.indices = {0, 1, 2, 2, 1, 3};
    return command;
}

}  // namespace engine
