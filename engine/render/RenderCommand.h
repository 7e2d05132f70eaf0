#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/AffineTransform.h"
#include "engine/core/Color.h"
#include "engine/core/RefPtr.h"
#include "engine/core/SmallVector.h"
#include "engine/render/Texture.h"

namespace engine {

class Renderer;

// A corner of a triangle in world units, with its colour (tint and opacity) and texture coordinates.
struct Vertex {
    Vec2 position;
    Color4B color;
    Vec2 texCoord;  // 0..1, top-left origin of the texture
};

// Triangles with one texture (or none: plain colour). A quad's corners and indices are kept
// inline: every sprite makes one a frame.
struct TrianglesCommand {
    RefPtr<Texture> texture;
    SmallVector<Vertex, 4> vertices;
    SmallVector<uint16_t, 6> indices;
};

// A function run at its turn in the drawing order with the node's transform. It runs every
// frame, pixels or not, because game logic (the aiming guide) lives in some of them.
struct CustomCommand {
    std::function<void(Renderer&, const AffineTransform&)> function;
    AffineTransform nodeToWorld;
};

// Starts (a rect) or ends (none) clipping to a world-unit rectangle; nested clips intersect.
struct ClipCommand {
    bool push;
    Rect worldRect;
};

}  // namespace engine
