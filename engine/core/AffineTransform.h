#pragma once

#include "engine/core/Geometry.h"

namespace engine {

// The 2D affine map  x' = a·x + c·y + tx,  y' = b·x + d·y + ty.
struct AffineTransform {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    static const AffineTransform IDENTITY;

    static AffineTransform translation(float x, float y) { return {1, 0, 0, 1, x, y}; }
    static AffineTransform scaling(float sx, float sy) { return {sx, 0, 0, sy, 0, 0}; }

    Vec2 apply(const Vec2& p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    // The axis-aligned box around the image of a rectangle.
    Rect apply(const Rect& r) const;
    // First this, then `then`.
    AffineTransform concat(const AffineTransform& then) const;
    AffineTransform inverse() const;
    bool operator==(const AffineTransform& o) const {
        return a == o.a && b == o.b && c == o.c && d == o.d && tx == o.tx && ty == o.ty;
    }
};
inline constexpr AffineTransform AffineTransform::IDENTITY{1, 0, 0, 1, 0, 0};

}  // namespace engine
