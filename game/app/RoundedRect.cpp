/*
 * Builds a filled rounded rectangle as one closed polygon. Each corner is a cubic Bezier curve
 * sampled into its own stretch of a shared outline, and the straight sides arise from joining the
 * last point of one corner to the first of the next. The corners run counter-clockwise from the
 * bottom left, so their order in the table is the order of the outline.
 */
#include "engine/scene/DrawNode.h"
#include "game/app/GameUtils.h"

namespace GameUtils {
namespace {

// Distance of a corner curve's inner control points from the corner, as a fraction of the radius.
constexpr float kCornerControl = 0.44777155f;

}  // namespace

// Samples the curve at t = 0, 1/segments and so on, stopping one step before p3. Points are
// written from index `start` on, over whatever is there.
void appendCubicBezier(int start, std::vector<engine::Vec2>& out, const engine::Vec2& p0,
                       const engine::Vec2& p1, const engine::Vec2& p2, const engine::Vec2& p3,
                       unsigned segments) {
    if (start < 0 || segments == 0) return;
    const size_t first = static_cast<size_t>(start);
    // Only ever grows the vector, so points already written by earlier calls survive.
    if (out.size() < first + segments) out.resize(first + segments);
    const float step = 1.0f / static_cast<float>(segments);
    float t = 0;
    for (unsigned i = 0; i < segments; ++i, t += step) {
        const float u = 1 - t;
        out[first + i] = p0 * (u * u * u) + p1 * (3 * u * u * t) + p2 * (3 * u * t * t) + p3 * (t * t * t);
    }
}

engine::DrawNode* createRoundedRectMaskNode(const engine::Size& size, float radius, float, int segments,
                                            const engine::Color4F& color) {
    using engine::Vec2;
    // k is measured from the corner itself: a radius of 10 puts the control points about 4.48
    // units from it.
    const float w = size.width, h = size.height, r = radius, k = radius * kCornerControl;
    const Vec2 corners[4][4] = {
        {{0, r}, {0, k}, {k, 0}, {r, 0}},                  // bottom-left
        {{w - r, 0}, {w - k, 0}, {w, k}, {w, r}},          // bottom-right
        {{w, h - r}, {w, h - k}, {w - k, h}, {w - r, h}},  // top-right
        {{r, h}, {k, h}, {0, h - k}, {0, h - r}},          // top-left
    };
    // At least one point per corner, so zero or negative segments still give a four-point shape.
    const unsigned perCorner = segments > 0 ? static_cast<unsigned>(segments) : 1u;
    // Ten segments give 41 points: four runs of ten, starting at 0, 10, 20 and 30, and the closing
    // one.
    std::vector<Vec2> outline(4 * perCorner + 1);
    for (unsigned corner = 0; corner < 4; ++corner) {
        const Vec2* c = corners[corner];
        appendCubicBezier(static_cast<int>(corner * perCorner), outline, c[0], c[1], c[2], c[3], perCorner);
    }
    outline.back() = corners[0][0];  // closes the outline

    engine::DrawNode* node = engine::DrawNode::create();
    if (node == nullptr) return nullptr;
    node->drawPolygon(outline.data(), static_cast<int>(outline.size()), color, 0, color);
    return node;
}

}  // namespace GameUtils
