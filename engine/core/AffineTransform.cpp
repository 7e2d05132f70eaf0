/*
 * Maps rectangles through affine transforms, and chains and inverts the transforms.
 */
#include "engine/core/AffineTransform.h"

#include <algorithm>

namespace engine {

// A rotation or a negative scale can make any corner the extreme one, so all four are mapped:
// scaling(-1, 1) takes x from 0..10 to -10..0, giving origin -10 and width 10.
Rect AffineTransform::apply(const Rect& r) const {
    const Vec2 corners[4] = {apply(Vec2{r.getMinX(), r.getMinY()}), apply(Vec2{r.getMaxX(), r.getMinY()}),
                             apply(Vec2{r.getMinX(), r.getMaxY()}), apply(Vec2{r.getMaxX(), r.getMaxY()})};
    float minX = corners[0].x, maxX = corners[0].x, minY = corners[0].y, maxY = corners[0].y;
    for (const Vec2& p : corners) {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    return {minX, minY, maxX - minX, maxY - minY};
}

// Order matters: translation(10, 0) then scaling(2, 2) gives tx = 10 * 2 = 20, while the reverse
// gives 10.
AffineTransform AffineTransform::concat(const AffineTransform& t) const {
    return {a * t.a + b * t.c,         a * t.b + b * t.d,         c * t.a + d * t.c,
            c * t.b + d * t.d,         tx * t.a + ty * t.c + t.tx, tx * t.b + ty * t.d + t.ty};
}

AffineTransform AffineTransform::inverse() const {
    float det = a * d - b * c;
    if (det == 0) return IDENTITY;  // a collapsed node (scale 0) maps nowhere; identity keeps callers finite
    float k = 1.0f / det;
    // With a = d = 2 and tx = 10, k is 0.25, so the inverse has a = 0.5 and tx = 0.25 * (0 - 20) =
    // -5.
    return {k * d, -k * b, -k * c, k * a, k * (c * ty - d * tx), k * (b * tx - a * ty)};
}

}  // namespace engine
