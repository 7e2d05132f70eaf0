#pragma once

#include <cstdint>

namespace engine {

// Premultiplied 0xAARRGGBB pixels drawn over an opaque frame.

// x·y/255, rounded, for bytes.
inline uint32_t mul255(uint32_t x, uint32_t y) {
    const uint32_t t = x * y + 128;
    return (t + (t >> 8)) >> 8;
}

// A premultiplied pixel over the frame's pixel; the result is opaque.
inline uint32_t blendOver(uint32_t src, uint32_t dst) {
    const uint32_t a = src >> 24;
    if (a == 255) return src;
    if (a == 0 && (src & 0xFFFFFF) == 0) return dst;
    const uint32_t keep = 255 - a;
    const uint32_t rb = (dst & 0xFF00FF) * keep + 0x800080;
    const uint32_t g = (dst & 0x00FF00) * keep + 0x008000;
    const uint32_t rbOut = ((rb + ((rb >> 8) & 0xFF00FF)) >> 8) & 0xFF00FF;
    const uint32_t gOut = ((g + ((g >> 8) & 0x00FF00)) >> 8) & 0x00FF00;
    return 0xFF000000u | ((src & 0xFFFFFF) + (rbOut | gOut));
}

// `count` source pixels over as many frame pixels, as blendOver does one by one (four at a
// time where the processor has vector instructions).
void blendRowOver(uint32_t* dst, const uint32_t* src, int count);

}  // namespace engine
