#pragma once

#include <span>

#include "engine/core/Color.h"
#include "engine/core/Geometry.h"

namespace engine {

class Renderer;

// Immediate drawing from inside a custom command's function: each call sends plain-coloured
// triangles to the renderer at once, in the space of the matrix stack's current transform (the
// command's node, unless the function moved it). Sizes are in that space's units. Nothing is
// built in a frame that draws no pixels.
namespace DrawPrimitives {

void drawLine(Renderer& renderer, const Vec2& from, const Vec2& to, float width, const Color4F& color);
// An outline through the points; `closed` joins the last to the first.
void drawPoly(Renderer& renderer, std::span<const Vec2> points, bool closed, float width, const Color4F& color);
// A filled simple polygon, convex or not, in either winding.
void drawSolidPoly(Renderer& renderer, std::span<const Vec2> points, const Color4F& color);
void drawSolidRect(Renderer& renderer, const Vec2& origin, const Vec2& destination, const Color4F& color);
// Squares of side `size` centred on the points.
void drawPoint(Renderer& renderer, const Vec2& point, float size, const Color4F& color);
void drawPoints(Renderer& renderer, std::span<const Vec2> points, float size, const Color4F& color);
// A filled disc.
void drawDot(Renderer& renderer, const Vec2& centre, float radius, const Color4F& color);
void drawCircle(Renderer& renderer, const Vec2& centre, float radius, unsigned segments, float width,
                const Color4F& color);
void drawSolidCircle(Renderer& renderer, const Vec2& centre, float radius, unsigned segments, const Color4F& color);

}  // namespace DrawPrimitives
}  // namespace engine
