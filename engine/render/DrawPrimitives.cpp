/*
 * Turns lines, outlines, polygons, rectangles, squares and circles into plain-coloured triangles.
 * The drawing functions turn away input that gives no shape, then fill a local Batch, which moves
 * the corners by the matrix stack's top transform and sends one command when it is destroyed.
 * Filled polygons are first cut into triangles by clipEars, while circlePoints supplies the rim
 * for both outlined and filled circles.
 */
#include "engine/render/DrawPrimitives.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "engine/render/Renderer.h"

namespace engine::DrawPrimitives {
namespace {

// One corner every 15 degrees at any radius; at radius 10 the flat sides lie less than 0.1 inside
// the true circle.
constexpr unsigned DOT_SEGMENTS = 24;

// Triangles in the current space, sent in one command.
class Batch {
public:
    // The transform is copied here, so moving the matrix stack later does not shift a batch
    // already begun.
    Batch(Renderer& renderer, const Color4F& color)
        : _renderer(renderer), _toWorld(renderer.getMatrixStack().top()), _color(color.toColor4B()) {}
    // Sending happens on destruction, so a batch must end before anything meant to be drawn over
    // it. One that gathered no triangles sends nothing.
    ~Batch() {
        if (!_command.indices.empty()) _renderer.drawTriangles(_command);
    }
    // A copy would send the same triangles a second time from its own destructor.
    Batch(const Batch&) = delete;
    Batch& operator=(const Batch&) = delete;

    // Returns the index to pass to triangle(). The cast would wrap past 65535, so callers bound
    // their vertex count beforehand.
    uint16_t vertex(const Vec2& p) {
        _command.vertices.push_back({_toWorld.apply(p), _color, {}});
        return static_cast<uint16_t>(_command.vertices.size() - 1);
    }
    void triangle(uint16_t a, uint16_t b, uint16_t c) { _command.indices.insert(_command.indices.end(), {a, b, c}); }
    // Split along the diagonal from a to c; corners given crosswise would make the two halves
    // overlap.
    void quad(const Vec2& a, const Vec2& b, const Vec2& c, const Vec2& d) {  // corners in order around
        const uint16_t i = vertex(a), j = vertex(b), k = vertex(c), l = vertex(d);
        triangle(i, j, k);
        triangle(i, k, l);
    }
    // A thick segment with square ends, so that joined segments leave no notch at the corners.
    void segment(const Vec2& from, const Vec2& to, float width) {
        // Half the width along the line. From (0,0) to (10,0) at width 2 this is (1,0) and side is
        // (0,1), so the quad runs from (-1,-1) to (11,1).
        const Vec2 along = (to - from).getNormalized() * (width / 2);
        if (along == Vec2::ZERO) return;
        const Vec2 side{-along.y, along.x};
        const Vec2 a = from - along, b = to + along;
        quad(a - side, b - side, b + side, a + side);
    }
    // Room for this many more vertices within 16-bit indices.
    bool fits(size_t more) const { return _command.vertices.size() + more <= 65535; }

private:
    Renderer& _renderer;
    AffineTransform _toWorld;
    Color4B _color;
    TrianglesCommand _command;
};

// Asked before a batch is made, so a frame without pixels or a fully transparent colour costs no
// geometry.
bool skip(Renderer& renderer, const Color4F& color) { return !renderer.wantsPixels() || color.a <= 0; }

// Starts at angle 0, to the right of the centre, and turns towards +y. The first point is not
// repeated at the end, so callers close the ring themselves.
std::vector<Vec2> circlePoints(const Vec2& centre, float radius, unsigned segments) {
    std::vector<Vec2> points;
    points.reserve(segments);
    for (unsigned i = 0; i < segments; ++i) {
        const double angle = 2 * std::numbers::pi * i / segments;
        points.push_back({centre.x + radius * static_cast<float>(std::cos(angle)),
                          centre.y + radius * static_cast<float>(std::sin(angle))});
    }
    return points;
}

// Sums the cross products of neighbouring corners, j trailing i and starting at the last one. The
// unit square (0,0), (1,0), (1,1), (0,1) sums to 2 and gives 1; the opposite winding gives -1.
double signedArea(std::span<const Vec2> points) {
    double area = 0;
    for (size_t i = 0, j = points.size() - 1; i < points.size(); j = i++) area += double(points[j].cross(points[i]));
    return area / 2;
}

// Expects a, b, c counter-clockwise. A point on an edge counts as inside, so a corner that merely
// touches a candidate ear blocks it.
bool insideTriangle(const Vec2& p, const Vec2& a, const Vec2& b, const Vec2& c) {
    return (b - a).cross(p - a) >= 0 && (c - b).cross(p - b) >= 0 && (a - c).cross(p - c) >= 0;
}

// Ear clipping: the polygons drawn here have a few dozen corners, so O(n²) is fine. Returns
// false for a polygon that is not simple, which is then drawn as a fan.
bool clipEars(std::span<const Vec2> points, std::vector<uint16_t>& triangles) {
    // The corners not yet clipped, as indices into points, so the triangles still name the
    // caller's corners after the reversal below.
    std::vector<uint16_t> ring(points.size());
    for (size_t i = 0; i < ring.size(); ++i) ring[i] = static_cast<uint16_t>(i);
    if (signedArea(points) < 0) std::reverse(ring.begin(), ring.end());  // counter-clockwise from here on
    size_t guard = ring.size() * ring.size();
    // Each round cuts off one corner or gives up; six corners take three rounds and leave the last
    // triangle for after the loop.
    while (ring.size() > 3 && guard-- > 0) {
        bool clipped = false;
        for (size_t i = 0; i < ring.size() && !clipped; ++i) {
            const uint16_t ia = ring[(i + ring.size() - 1) % ring.size()], ib = ring[i], ic = ring[(i + 1) % ring.size()];
            const Vec2 &a = points[ia], &b = points[ib], &c = points[ic];
            // A straight corner has a cross product of 0 and passes, so it can leave the ring as a
            // triangle without area.
            if ((b - a).cross(c - b) < 0) continue;  // a reflex corner is no ear
            bool empty = true;
            for (uint16_t other : ring) {
                if (other != ia && other != ib && other != ic && insideTriangle(points[other], a, b, c)) {
                    empty = false;
                    break;
                }
            }
            if (!empty) continue;
            triangles.insert(triangles.end(), {ia, ib, ic});
            ring.erase(ring.begin() + static_cast<std::ptrdiff_t>(i));
            clipped = true;
        }
        // Triangles found so far stay in the list, so the caller has to clear it before using
        // another method.
        if (!clipped) return false;
    }
    if (ring.size() == 3) triangles.insert(triangles.end(), {ring[0], ring[1], ring[2]});
    return true;
}

}  // namespace

void drawLine(Renderer& renderer, const Vec2& from, const Vec2& to, float width, const Color4F& color) {
    if (skip(renderer, color) || width <= 0) return;
    // The temporary batch dies at the end of this statement, which is when the line is sent.
    Batch(renderer, color).segment(from, to, width);
}

void drawPoly(Renderer& renderer, std::span<const Vec2> points, bool closed, float width, const Color4F& color) {
    if (skip(renderer, color) || width <= 0 || points.size() < 2) return;
    Batch batch(renderer, color);
    // Four points make four segments when closed and three when open; the modulo below wraps in
    // the closed case alone.
    const size_t segments = closed ? points.size() : points.size() - 1;
    // Stops before the indices would wrap: 16383 segments use 65532 vertices, and four more no
    // longer fit.
    for (size_t i = 0; i < segments && batch.fits(4); ++i) batch.segment(points[i], points[(i + 1) % points.size()], width);
}

void drawSolidPoly(Renderer& renderer, std::span<const Vec2> points, const Color4F& color) {
    if (skip(renderer, color) || points.size() < 3 || points.size() > 65535) return;
    std::vector<uint16_t> triangles;
    if (!clipEars(points, triangles)) {
        // Drops the ears clipped before clipEars gave up, which the fan from corner 0 would
        // otherwise cover again.
        triangles.clear();
        for (uint16_t i = 1; i + 1u < points.size(); ++i) triangles.insert(triangles.end(), {0, i, uint16_t(i + 1)});
    }
    Batch batch(renderer, color);
    // Vertices enter an empty batch in the order of the points, so the indices from clipEars hold
    // for the batch unchanged.
    for (const Vec2& p : points) batch.vertex(p);
    for (size_t i = 0; i + 2 < triangles.size(); i += 3) batch.triangle(triangles[i], triangles[i + 1], triangles[i + 2]);
}

void drawSolidRect(Renderer& renderer, const Vec2& origin, const Vec2& destination, const Color4F& color) {
    if (skip(renderer, color)) return;
    Batch(renderer, color).quad(origin, {destination.x, origin.y}, destination, {origin.x, destination.y});
}

void drawPoint(Renderer& renderer, const Vec2& point, float size, const Color4F& color) {
    drawPoints(renderer, std::span<const Vec2>(&point, 1), size, color);
}

void drawPoints(Renderer& renderer, std::span<const Vec2> points, float size, const Color4F& color) {
    if (skip(renderer, color) || size <= 0) return;
    Batch batch(renderer, color);
    // Size 4 around (10,10) covers (8,8) to (12,12).
    const float h = size / 2;
    for (const Vec2& p : points) {
        if (!batch.fits(4)) break;
        batch.quad({p.x - h, p.y - h}, {p.x + h, p.y - h}, {p.x + h, p.y + h}, {p.x - h, p.y + h});
    }
}

void drawDot(Renderer& renderer, const Vec2& centre, float radius, const Color4F& color) {
    drawSolidCircle(renderer, centre, radius, DOT_SEGMENTS, color);
}

void drawCircle(Renderer& renderer, const Vec2& centre, float radius, unsigned segments, float width,
                const Color4F& color) {
    if (segments < 3 || radius <= 0) return;
    const std::vector<Vec2> points = circlePoints(centre, radius, segments);
    // Passing true for closed draws the side from the last rim point back to the first.
    drawPoly(renderer, points, true, width, color);
}

void drawSolidCircle(Renderer& renderer, const Vec2& centre, float radius, unsigned segments, const Color4F& color) {
    // The centre takes one vertex besides the rim, so 65534 segments make 65535 vertices, the same
    // ceiling as fits().
    if (skip(renderer, color) || segments < 3 || segments > 65534 || radius <= 0) return;
    Batch batch(renderer, color);
    // Being first, the centre has index 0 and the rim points follow from 1.
    const uint16_t middle = batch.vertex(centre);
    for (const Vec2& p : circlePoints(centre, radius, segments)) batch.vertex(p);
    for (unsigned i = 0; i < segments; ++i) {
        // The modulo joins the last wedge to the first rim point: with 24 segments, i = 23 gives
        // 0, 24, 1.
        batch.triangle(middle, static_cast<uint16_t>(1 + i), static_cast<uint16_t>(1 + (i + 1) % segments));
    }
}

}  // namespace engine::DrawPrimitives
