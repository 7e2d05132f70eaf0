/*
 * Draws part of a sprite's picture as one fan of textured triangles. The timer takes its box from
 * the sprite once, at init; each draw then reads the sprite's texture and region afresh, builds a
 * polygon in box coordinates for the bar or the radial shape, and maps its points both to the
 * world and into the texture. The sprite is only a source of picture data here and is not drawn by
 * this code.
 */
#include "engine/scene/ProgressTimer.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/Frame.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"

namespace engine {

ProgressTimer* ProgressTimer::create(Sprite* sprite) {
    if (!sprite) return nullptr;
    return createAutoreleasedWith<ProgressTimer>(&ProgressTimer::initWithSprite, sprite);
}

bool ProgressTimer::initWithSprite(Sprite* sprite) {
    _sprite = sprite;
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    setContentSize(sprite->getContentSize());
    return true;
}

void ProgressTimer::setPercentage(float percentage) { _percentage = std::clamp(percentage, 0.0f, 100.0f); }

Rect ProgressTimer::getVisibleBarRect() const {
    const Size size = getContentSize();
    const float fraction = _percentage / 100.0f;
    // Along an axis that changes, the shown span grows from the midpoint outwards to both sides
    // in proportion; along a fixed axis it is whole.
    auto span = [fraction](float length, float mid, float rate) {
        // With a length of 200, 25 percent and rate 1, 50 is shown, starting at 0 for midpoint 0,
        // at 75 for 0.5 and at 150 for 1. Rate 0.5 shows 200 * (0.5 + 0.125) = 125, so that axis
        // grows from half its length to the whole.
        const float shown = length * (1 - rate + rate * fraction);
        // A midpoint outside 0..1 would push the span out of the box; the clamp holds it inside.
        const float start = std::clamp(mid * length - shown * mid, 0.0f, length - shown);
        return std::pair{start, shown};
    };
    // Reversing a bar mirrors its midpoint, so growth from the left becomes growth from the right.
    const Vec2 mid = _reverseDirection ? Vec2{1 - _midpoint.x, 1 - _midpoint.y} : _midpoint;
    auto [x, w] = span(size.width, mid.x, std::clamp(_barChangeRate.x, 0.0f, 1.0f));
    auto [y, h] = span(size.height, mid.y, std::clamp(_barChangeRate.y, 0.0f, 1.0f));
    return {x, y, w, h};
}

namespace {

// Where a ray from `centre` at `angle` (clockwise from straight up) leaves the box.
Vec2 rayToBoxEdge(const Vec2& centre, double angle, const Size& box) {
    const double dx = std::sin(angle), dy = std::cos(angle);
    // The nearest side ahead of the ray sets t. A direction component close to 0 is skipped, as
    // dividing by it would give a huge or undefined distance. From (50, 25) in a 100 by 50 box, a
    // quarter turn gives t = 50 and the point (100, 25).
    double t = 1e9;
    if (dx > 1e-9) t = std::min(t, (box.width - centre.x) / dx);
    if (dx < -1e-9) t = std::min(t, -centre.x / dx);
    if (dy > 1e-9) t = std::min(t, (box.height - centre.y) / dy);
    if (dy < -1e-9) t = std::min(t, -centre.y / dy);
    return {static_cast<float>(centre.x + dx * t), static_cast<float>(centre.y + dy * t)};
}

}  // namespace

void ProgressTimer::draw(Renderer& renderer, const AffineTransform& nodeToWorld) {
    Texture* texture = _sprite ? _sprite->getTexture() : nullptr;
    if (!texture || _percentage <= 0 || getDisplayedOpacity() == 0) return;
    const Size size = getContentSize();
    // texCoord divides by both sizes.
    if (size.width <= 0 || size.height <= 0) return;

    // Map a point of the box to the sprite's texture region (not rotated in the sheet).
    const float scale = contentScaleFactor();
    const Rect& region = _sprite->getTextureRect();
    const float texW = static_cast<float>(texture->getPixelsWide()), texH = static_cast<float>(texture->getPixelsHigh());
    auto texCoord = [&](const Vec2& p) {
        const float u = (region.origin.x + p.x / size.width * region.size.width) * scale / texW;
        // v runs down from the texture's top while p.y runs up, hence 1 - p.y.
        const float v = (region.origin.y + (1 - p.y / size.height) * region.size.height) * scale / texH;
        return Vec2{u, v};
    };
    Color4B color{getDisplayedColor(), getDisplayedOpacity()};
    std::vector<Vec2> polygon;  // a fan around polygon[0]

    if (_type == Type::BAR) {
        const Rect r = getVisibleBarRect();
        // The first corner comes again at the end to close the fan, which makes four triangles.
        polygon = {{r.getMidX(), r.getMidY()}, {r.getMinX(), r.getMinY()}, {r.getMaxX(), r.getMinY()},
                   {r.getMaxX(), r.getMaxY()}, {r.getMinX(), r.getMaxY()}, {r.getMinX(), r.getMinY()}};
    } else {
        const Vec2 centre{_midpoint.x * size.width, _midpoint.y * size.height};
        const double sweep = 2 * std::numbers::pi * _percentage / 100.0;
        // A step covers at most 5 degrees: 30 percent sweeps 108 degrees and takes 22 steps.
        const int steps = std::max(2, static_cast<int>(std::ceil(sweep / (std::numbers::pi / 36))));
        polygon.push_back(centre);
        for (int i = 0; i <= steps; ++i) {
            double angle = sweep * i / steps;
            if (_reverseDirection) angle = -angle;
            polygon.push_back(rayToBoxEdge(centre, angle, size));
        }
    }

    TrianglesCommand command;
    command.texture = texture;
    for (const Vec2& p : polygon) command.vertices.push_back({nodeToWorld.apply(p), color, texCoord(p)});
    // Each triangle joins point 0 to two neighbours, so n points give n - 2 triangles.
    for (uint16_t i = 1; i + 1u < polygon.size(); ++i) command.indices.insert(command.indices.end(), {0, i, uint16_t(i + 1)});
    renderer.addTriangles(std::move(command));
}

}  // namespace engine
