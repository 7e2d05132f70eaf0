/*
 * Turns shapes into coloured triangles in node units and, on each draw, maps them to the world and
 * queues them with the renderer. The drawing methods check their input, open a Shape with
 * beginShape and fill it through addEdge, addQuad, addTriangle or, for polygon fills, earClip.
 * Indices count from the shape's own first vertex, so draw shifts them when it joins shapes into a
 * command. Methods that can end up without triangles take their empty shape off the list again.
 */
#include "engine/scene/DrawNode.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include "engine/render/Renderer.h"

namespace engine {
namespace {

// 65535 vertices use the indices 0 to 65534. A single shape must stay within this too, because
// draw splits commands only between shapes.
constexpr size_t MAX_VERTICES_PER_COMMAND = std::numeric_limits<uint16_t>::max();
// A solid circle takes three vertices per segment, so this cap holds it to 3072 vertices, far
// below the index limit.
constexpr int MAX_CIRCLE_SEGMENTS = 1024;

// Shoelace sum: j trails i by one and starts at the last point, which covers the closing edge. The
// square (0,0), (2,0), (2,2), (0,2) sums to 8 and gives 4; the opposite winding gives -4, and
// earClip uses that sign.
float signedArea(const std::vector<Vec2>& points) {
    float twice = 0;
    for (size_t i = 0, j = points.size() - 1; i < points.size(); j = i++) twice += points[j].cross(points[i]);
    return twice / 2;
}

bool insideTriangle(const Vec2& p, const Vec2& a, const Vec2& b, const Vec2& c) {
    // Each cross product tells on which side of an edge p lies. Mixed signs mean outside, whatever
    // the winding; a zero counts for neither side, so a point on the border is inside.
    const float d1 = (b - a).cross(p - a), d2 = (c - b).cross(p - b), d3 = (a - c).cross(p - c);
    const bool hasNeg = d1 < 0 || d2 < 0 || d3 < 0;
    const bool hasPos = d1 > 0 || d2 > 0 || d3 > 0;
    return !(hasNeg && hasPos);
}

// Consecutive repeats (and a last point equal to the first) make zero-length edges.
std::vector<Vec2> withoutRepeats(const Vec2* vertices, int count) {
    // A, A, B, C, A becomes A, B, C. One pop at the end is enough, because neighbours in the list
    // already differ.
    std::vector<Vec2> points;
    for (int i = 0; i < count; ++i) {
        if (points.empty() || points.back() != vertices[i]) points.push_back(vertices[i]);
    }
    if (points.size() > 1 && points.front() == points.back()) points.pop_back();
    return points;
}

// Triangles of a simple polygon by ear clipping, as index triples into `points`.
std::vector<uint16_t> earClip(const std::vector<Vec2>& points) {
    std::vector<uint16_t> remaining(points.size());
    for (size_t i = 0; i < points.size(); ++i) remaining[i] = static_cast<uint16_t>(i);
    // Multiplying a corner's cross product by this makes convex corners positive for either
    // winding.
    const float orientation = signedArea(points) >= 0 ? 1.0f : -1.0f;
    std::vector<uint16_t> triangles;

    auto isEar = [&](size_t at) {
        const size_t n = remaining.size();
        const Vec2& a = points[remaining[(at + n - 1) % n]];
        const Vec2& b = points[remaining[at]];
        const Vec2& c = points[remaining[(at + 1) % n]];
        if ((b - a).cross(c - b) * orientation <= 0) return false;  // reflex or flat corner
        for (size_t k = 0; k < n; ++k) {
            if (k == at || k == (at + n - 1) % n || k == (at + 1) % n) continue;
            const Vec2& p = points[remaining[k]];
            // Points lying exactly on a corner are skipped. insideTriangle counts the border as
            // inside, so an outline that visits a position twice would otherwise lose the ears
            // there.
            if (p != a && p != b && p != c && insideTriangle(p, a, b, c)) return false;
        }
        return true;
    };

    while (remaining.size() > 3) {
        const size_t n = remaining.size();
        size_t ear = n;
        // The value n means that no ear has been found yet; the loop stops at the first one.
        for (size_t i = 0; i < n && ear == n; ++i) {
            if (isEar(i)) ear = i;
        }
        // A self-touching or degenerate outline may have no ear left: cut any corner so the loop ends.
        if (ear == n) ear = 0;
        // Each round emits one triangle and removes one corner, so n points give n - 2 triangles:
        // five points take two rounds, and the last three corners make the third triangle.
        triangles.insert(triangles.end(),
                         {remaining[(ear + n - 1) % n], remaining[ear], remaining[(ear + 1) % n]});
        remaining.erase(remaining.begin() + static_cast<std::ptrdiff_t>(ear));
    }
    if (remaining.size() == 3) triangles.insert(triangles.end(), remaining.begin(), remaining.end());
    return triangles;
}

std::vector<Vec2> circlePoints(const Vec2& center, float radius, int segments, float fromAngle, float span) {
    std::vector<Vec2> points;
    points.reserve(static_cast<size_t>(segments) + 1);
    for (int i = 0; i <= segments; ++i) {
        // Both ends are included, so there are segments + 1 points: a half turn in 4 segments
        // gives 0, 45, 90, 135 and 180 degrees. Over a full turn the last point falls on the
        // first, which drawSolidCircle uses to close its fan and drawCircle drops.
        const float angle = fromAngle + span * static_cast<float>(i) / static_cast<float>(segments);
        points.push_back(center + Vec2{std::cos(angle), std::sin(angle)} * radius);
    }
    return points;
}

Color4B withOpacity(Color4B color, uint8_t opacity) {
    // Adding 127 rounds to the nearest value: 128 * 127 = 16256 gives 64, where plain division
    // would give 63. An opacity of 255 leaves the alpha unchanged.
    color.a = static_cast<uint8_t>((color.a * opacity + 127) / 255);
    return color;
}

}  // namespace

DrawNode* DrawNode::create() {
    return createAutoreleased<DrawNode>();
}

DrawNode::Shape& DrawNode::beginShape() {
    // The reference is good only until _shapes next grows or shrinks, so a caller finishes one
    // shape before it begins another.
    return _shapes.emplace_back();
}

void DrawNode::addTriangle(Shape& shape, const Vec2& a, const Vec2& b, const Vec2& c, const Color4B& color) {
    // Read before the vertices are added, so it is the index of the first new one. The cast fits
    // because the callers bound how much goes into a shape.
    const auto base = static_cast<uint16_t>(shape.vertices.size());
    for (const Vec2* p : {&a, &b, &c}) shape.vertices.push_back({*p, color, {}});
    shape.indices.insert(shape.indices.end(),
                         {base, static_cast<uint16_t>(base + 1), static_cast<uint16_t>(base + 2)});
}

// Corners in order around the quad.
void DrawNode::addQuad(Shape& shape, const Vec2 corners[4], const Color4B& color) {
    const auto base = static_cast<uint16_t>(shape.vertices.size());
    for (int i = 0; i < 4; ++i) shape.vertices.push_back({corners[i], color, {}});
    // Two triangles sharing the diagonal from corner 0 to corner 2: with base 4 the indices are 4,
    // 5, 6 and 4, 6, 7.
    for (int i : {0, 1, 2, 0, 2, 3}) shape.indices.push_back(static_cast<uint16_t>(base + i));
}

void DrawNode::addEdge(Shape& shape, const Vec2& from, const Vec2& to, float halfWidth,
                       const Color4B& color) {
    const Vec2 along = (to - from).getNormalized();
    // An edge without a direction adds nothing, which is why callers look for a shape with no
    // indices afterwards.
    if (along == Vec2::ZERO) return;
    // The direction turned a quarter to the left. From (0,0) to (10,0) with a half width of 0.5
    // the corners are (0,-0.5), (10,-0.5), (10,0.5) and (0,0.5).
    const Vec2 normal = Vec2{-along.y, along.x} * halfWidth;
    const Vec2 corners[4] = {from - normal, to - normal, to + normal, from + normal};
    addQuad(shape, corners, color);
}

void DrawNode::drawPolygon(const Vec2* vertices, int count, const Color4F& fill, float borderWidth,
                           const Color4F& borderColor) {
    if (!vertices || count < 3) return;
    const std::vector<Vec2> points = withoutRepeats(vertices, count);
    // A point costs one fill vertex and four border vertices, five in all, so at most 13107 points
    // fit one shape.
    if (points.size() < 3 || points.size() > MAX_VERTICES_PER_COMMAND / 5) return;
    Shape& shape = beginShape();
    if (fill.a > 0) {
        const Color4B color = fill.toColor4B();
        // The fill goes in first, while the shape is empty: earClip's indices into points are then
        // also the shape's vertex indices.
        for (const Vec2& p : points) shape.vertices.push_back({p, color, {}});
        shape.indices = earClip(points);
    }
    if (borderWidth > 0 && borderColor.a > 0) {
        const Color4B color = borderColor.toColor4B();
        for (size_t i = 0; i < points.size(); ++i) {
            addEdge(shape, points[i], points[(i + 1) % points.size()], borderWidth / 2, color);
        }
    }
    // Nothing was drawn if both fill and border are transparent, or the border has no width; such
    // a shape must not count in getShapeCount.
    if (shape.indices.empty()) _shapes.pop_back();
}

void DrawNode::drawPoly(const Vec2* vertices, int count, bool closed, const Color4F& color, float width) {
    // Four vertices per edge must stay addressable by one shape's 16-bit indices.
    if (!vertices || count < 2 || width <= 0 || static_cast<size_t>(count) * 4 > MAX_VERTICES_PER_COMMAND)
        return;
    Shape& shape = beginShape();
    const Color4B c = color.toColor4B();
    for (int i = 0; i + 1 < count; ++i) addEdge(shape, vertices[i], vertices[i + 1], width / 2, c);
    // With two points the closing edge would only cover the first one again.
    if (closed && count > 2) addEdge(shape, vertices[count - 1], vertices[0], width / 2, c);
    if (shape.indices.empty()) _shapes.pop_back();
}

void DrawNode::drawSolidRect(const Vec2& origin, const Vec2& destination, const Color4F& color) {
    const Vec2 corners[4] = {origin, {destination.x, origin.y}, destination, {origin.x, destination.y}};
    addQuad(beginShape(), corners, color.toColor4B());
}

void DrawNode::drawRect(const Vec2& origin, const Vec2& destination, const Color4F& color, float width) {
    const Vec2 corners[4] = {origin, {destination.x, origin.y}, destination, {origin.x, destination.y}};
    drawPoly(corners, 4, true, color, width);
}

void DrawNode::drawSegment(const Vec2& from, const Vec2& to, float radius, const Color4F& color) {
    if (radius <= 0) return;
    Shape& shape = beginShape();
    const Color4B c = color.toColor4B();
    // When both ends coincide this adds no body, and the two caps below form a full disc with
    // heading 0.
    addEdge(shape, from, to, radius, c);
    // Round caps: a half disc at each end, facing away from the segment.
    const Vec2 d = to - from;
    const float heading = d == Vec2::ZERO ? 0.0f : std::atan2(d.y, d.x);
    constexpr float HALF_TURN = std::numbers::pi_v<float>;
    constexpr int CAP_SEGMENTS = 8;
    // For a heading of 0 the cap at `to` sweeps from -90 to 90 degrees and the cap at `from` from
    // 90 to 270.
    for (const auto& [center, start] :
         {std::pair{to, heading - HALF_TURN / 2}, std::pair{from, heading + HALF_TURN / 2}}) {
        const std::vector<Vec2> arc = circlePoints(center, radius, CAP_SEGMENTS, start, HALF_TURN);
        for (size_t i = 0; i + 1 < arc.size(); ++i) addTriangle(shape, center, arc[i], arc[i + 1], c);
    }
}

void DrawNode::drawLine(const Vec2& from, const Vec2& to, const Color4F& color) {
    Shape& shape = beginShape();
    addEdge(shape, from, to, 0.5f, color.toColor4B());
    if (shape.indices.empty()) _shapes.pop_back();
}

void DrawNode::drawDot(const Vec2& pos, float radius, const Color4F& color) {
    drawSolidCircle(pos, radius, color, 16);
}

void DrawNode::drawPoint(const Vec2& pos, float size, const Color4F& color) {
    const Vec2 half{size / 2, size / 2};
    drawSolidRect(pos - half, pos + half, color);
}

void DrawNode::drawSolidCircle(const Vec2& center, float radius, const Color4F& color, int segments) {
    if (radius <= 0 || segments < 3) return;
    segments = std::min(segments, MAX_CIRCLE_SEGMENTS);
    Shape& shape = beginShape();
    const Color4B c = color.toColor4B();
    // The rim's last point repeats the first, so pairing neighbours closes the disc without
    // wrapping the index.
    const std::vector<Vec2> rim = circlePoints(center, radius, segments, 0, 2 * std::numbers::pi_v<float>);
    for (size_t i = 0; i + 1 < rim.size(); ++i) addTriangle(shape, center, rim[i], rim[i + 1], c);
}

void DrawNode::drawCircle(const Vec2& center, float radius, const Color4F& color, int segments, float width) {
    if (radius <= 0 || segments < 3) return;
    segments = std::min(segments, MAX_CIRCLE_SEGMENTS);
    std::vector<Vec2> rim = circlePoints(center, radius, segments, 0, 2 * std::numbers::pi_v<float>);
    rim.pop_back();  // the closing edge comes from `closed`
    drawPoly(rim.data(), static_cast<int>(rim.size()), true, color, width);
}

void DrawNode::clear() {
    _shapes.clear();
}

size_t DrawNode::getTriangleCount() const {
    size_t count = 0;
    for (const Shape& shape : _shapes) count += shape.indices.size() / 3;
    return count;
}

void DrawNode::draw(Renderer& renderer, const AffineTransform& nodeToWorld) {
    const uint8_t opacity = getDisplayedOpacity();
    if (_shapes.empty() || opacity == 0) return;
    TrianglesCommand command;
    for (const Shape& shape : _shapes) {
        // With 65000 vertices queued, a shape of 600 goes into a new command. An empty command has
        // room for any shape, since the drawing methods keep each within the limit.
        if (command.vertices.size() + shape.vertices.size() > MAX_VERTICES_PER_COMMAND) {
            renderer.addTriangles(std::move(command));
            // A moved-from command has unspecified contents, so a fresh one replaces it before
            // filling goes on.
            command = TrianglesCommand{};
        }
        const auto base = static_cast<uint16_t>(command.vertices.size());
        for (const Vertex& v : shape.vertices) {
            // The stored shapes stay untouched, so moving or fading the node needs no rebuilding;
            // opacity scales only the alpha.
            command.vertices.push_back({nodeToWorld.apply(v.position), withOpacity(v.color, opacity), {}});
        }
        for (uint16_t index : shape.indices) command.indices.push_back(static_cast<uint16_t>(base + index));
    }
    if (!command.indices.empty()) renderer.addTriangles(std::move(command));
}

}  // namespace engine
