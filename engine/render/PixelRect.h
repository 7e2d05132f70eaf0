/*
 * Integer rectangle arithmetic in which the right and bottom edges lie just outside, so neighbours
 * that merely touch do not intersect.
 */
#pragma once

#include <algorithm>
#include <cstdint>

namespace engine {

// A rectangle of whole device pixels, from the top-left corner (y grows downwards).
struct PixelRect {
    int x = 0, y = 0, w = 0, h = 0;

    constexpr bool isEmpty() const { return w <= 0 || h <= 0; }
    constexpr int right() const { return x + w; }
    constexpr int bottom() const { return y + h; }
    // Widened before multiplying, so that two large int sides cannot overflow.
    constexpr int64_t area() const { return isEmpty() ? 0 : int64_t{w} * h; }

    constexpr PixelRect intersection(const PixelRect& o) const {
        const int left = std::max(x, o.x), top = std::max(y, o.y);
        const int r = std::min(right(), o.right()), b = std::min(bottom(), o.bottom());
        // Without overlap the result is the default rectangle at 0, 0, so a negative size never
        // comes out. Columns 0..10 and 10..20 give left 10 and r 10, hence empty.
        return r > left && b > top ? PixelRect{left, top, r - left, b - top} : PixelRect{};
    }
    constexpr bool intersects(const PixelRect& o) const { return !intersection(o).isEmpty(); }
    // The smallest rectangle holding both; an empty one adds nothing.
    constexpr PixelRect unite(const PixelRect& o) const {
        if (isEmpty()) return o;
        if (o.isEmpty()) return *this;
        const int left = std::min(x, o.x), top = std::min(y, o.y);
        return {left, top, std::max(right(), o.right()) - left, std::max(bottom(), o.bottom()) - top};
    }
    constexpr bool contains(const PixelRect& o) const {
        return o.isEmpty() || (o.x >= x && o.y >= y && o.right() <= right() && o.bottom() <= bottom());
    }
    // Compares the fields as they are: two empty rectangles at different places are unequal.
    constexpr bool operator==(const PixelRect& o) const { return x == o.x && y == o.y && w == o.w && h == o.h; }
};

}  // namespace engine
