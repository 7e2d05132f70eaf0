#pragma once

#include <cmath>
#include <cstdint>

#include "engine/core/Color.h"

namespace engine::detail {

// Progress at the end of an action is exactly 1; the end value is returned as given rather
// than recomputed as `from + (to - from)`, which float rounding can miss by an ulp.
inline float lerpValue(float from, float to, float progress) {
    return progress >= 1 ? to : from + (to - from) * progress;
}

inline uint8_t lerpByte(uint8_t from, uint8_t to, float progress) {
    if (progress >= 1) return to;
    const float value =
        static_cast<float>(from) + (static_cast<float>(to) - static_cast<float>(from)) * progress;
    return static_cast<uint8_t>(std::lround(std::fmin(255.0f, std::fmax(0.0f, value))));
}

inline Color3B lerpColor(const Color3B& from, const Color3B& to, float progress) {
    return {lerpByte(from.r, to.r, progress), lerpByte(from.g, to.g, progress),
            lerpByte(from.b, to.b, progress)};
}

}  // namespace engine::detail
