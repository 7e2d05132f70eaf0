#pragma once

#include <array>

#include "engine/core/AffineTransform.h"
#include "engine/render/RenderCommand.h"

namespace engine {

// Texture coordinates of a quad's corners in the order bottom-left, bottom-right, top-left, top-right.
using QuadTexCoords = std::array<Vec2, 4>;

// Two triangles covering `rect` (node units) mapped to the world, in one colour.
TrianglesCommand makeQuad(Texture* texture, const AffineTransform& nodeToWorld, const Rect& rect,
                          const QuadTexCoords& texCoords, const Color4B& color);

}  // namespace engine
