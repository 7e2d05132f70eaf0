#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/AffineTransform.h"
#include "engine/core/Color.h"
#include "engine/core/RefPtr.h"
#include "engine/render/Texture.h"

namespace engine {

class Renderer;

// A corner of a triangle in world units, with its colour (tint and opacity) and texture coordinates.
struct Vertex {
    Vec2 position;
    Color4B color;
    Vec2 texCoord;  // 0..1, top-left origin of the texture
};

// Triangles with one texture (or none: plain colour).
struct TrianglesCommand {
    RefPtr<Texture> texture;
    std::vector<Vertex> vertices;
    std::vector<uint16_t> indices;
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
