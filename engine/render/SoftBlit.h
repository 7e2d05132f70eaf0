#pragma once

#include <cstdint>

#include "engine/core/Color.h"
#include "engine/render/PixelRect.h"

namespace engine {

class SoftPicture;

// A 32-bit frame in memory, 0x··RRGGBB per pixel (its top byte is written opaque).
struct PixelTarget {
    uint32_t* pixels = nullptr;
    int pitch = 0;  // pixels from one row to the next
    int width = 0, height = 0;
};

// Where a quad samples its picture: the picture pixel at the quad's top-left corner and at its
// bottom-right corner (reversed for a mirrored picture), in picture pixels.
struct PictureSpan {
    float leftX, topY, rightX, bottomY;
};

// A span within this many pixels of its rectangle's size is copied pixel for pixel.
constexpr float ONE_FOR_ONE_SLACK = 1.01f;

// Fills `rect ∩ clip` with `color` blended over what is there (straight alpha).
void fillRect(const PixelTarget& target, const PixelRect& clip, const PixelRect& rect, Color4B color);

// Draws `picture`'s span stretched over `rect ∩ clip`, tinted and faded by `modulate`, blended
// over what is there. Where the span is as large as the rectangle (give or take a pixel, as
// pictures shown at their prepared size are), pixels are copied one for one; otherwise they are
// interpolated between the four nearest.
void blitPicture(const PixelTarget& target, const PixelRect& clip, const PixelRect& rect, const SoftPicture& picture,
                 const PictureSpan& span, Color4B modulate);

}  // namespace engine
