#pragma once

#include <cmath>

#include "engine/core/AffineTransform.h"

namespace engine {

class View;

// Where the device's pixels lie in world units: device = (originX + x·scaleX, originY − y·scaleY),
// y growing down the screen.
struct PixelGrid {
    float scaleX = 1, scaleY = 1;
    float originX = 0, originY = 0;

    static PixelGrid of(const View& view);

    // The same transform moved by less than half a pixel so that its origin lands on a whole
    // pixel; a turned or skewed one is left alone.
    AffineTransform snap(const AffineTransform& t) const {
        if (t.b != 0 || t.c != 0 || scaleX <= 0 || scaleY <= 0) return t;
        AffineTransform snapped = t;
        snapped.tx = (std::nearbyint(originX + t.tx * scaleX) - originX) / scaleX;
        snapped.ty = (originY - std::nearbyint(originY - t.ty * scaleY)) / scaleY;
        return snapped;
    }
};

}  // namespace engine
