/*
 * Paints solid rectangles and pictures into a 32-bit frame held in memory. Both entry points first
 * cut the rectangle down to the clip and the target, so that the loops index only pixels inside
 * the frame, then blend premultiplied colours over it. A picture span about as large as its
 * rectangle is read in whole pixels; any other is filtered between neighbours. Source positions
 * are counted from the uncut rectangle, so clipping hides pixels without shifting the picture.
 */
#include "engine/render/SoftBlit.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

#include "engine/render/PixelBlend.h"
#include "engine/render/SoftPicture.h"

namespace engine {
namespace {

constexpr uint32_t kOpaque = 0xFF000000u;

// A premultiplied pixel times a premultiplied factor (r, g, b, a as 0..255 each).
inline uint32_t modulated(uint32_t p, uint32_t mr, uint32_t mg, uint32_t mb, uint32_t ma) {
    // A factor of 255 returns its channel unchanged, which is why callers may skip this for an
    // opaque white tint.
    return mul255(p >> 24, ma) << 24 | mul255(p >> 16 & 0xFF, mr) << 16 | mul255(p >> 8 & 0xFF, mg) << 8 |
           mul255(p & 0xFF, mb);
}

// Four premultiplied pixels mixed with weights in 1/256 (fx, fy: the share of the right and lower ones).
inline uint32_t bilinear(uint32_t tl, uint32_t tr, uint32_t bl, uint32_t br, uint32_t fx, uint32_t fy) {
    auto mix = [](uint32_t a, uint32_t b, uint32_t f) {
        // Two channels travel in one word, each with 16 bits of room. The weights add up to 256,
        // so a channel reaches at most 255 * 256 = 65280 and never spills into its neighbour.
        const uint32_t ag = (a >> 8) & 0x00FF00FF, arb = a & 0x00FF00FF;
        const uint32_t bg = (b >> 8) & 0x00FF00FF, brb = b & 0x00FF00FF;
        const uint32_t rb = (arb * (256 - f) + brb * f) >> 8 & 0x00FF00FF;
        // Alpha and green were shifted down by 8 beforehand, so the product already stands in
        // their final place and needs only the mask.
        const uint32_t gg = (ag * (256 - f) + bg * f) & 0xFF00FF00;
        return rb | gg;
    };
    return mix(mix(tl, tr, fx), mix(bl, br, fx), fy);
}

}  // namespace

void fillRect(const PixelTarget& target, const PixelRect& clip, const PixelRect& rect, Color4B color) {
    const PixelRect area = rect.intersection(clip).intersection({0, 0, target.width, target.height});
    if (area.isEmpty() || color.a == 0) return;
    const uint32_t a = color.a;
    // The colour comes with straight alpha, so it is premultiplied once here: red 200 at alpha 128
    // becomes 100.
    const uint32_t src = a << 24 | mul255(color.r, a) << 16 | mul255(color.g, a) << 8 | mul255(color.b, a);
    for (int y = area.y; y < area.bottom(); ++y) {
        uint32_t* row = target.pixels + static_cast<std::ptrdiff_t>(y) * target.pitch;
        if (a == 255) {
            std::fill(row + area.x, row + area.right(), kOpaque | src);
        } else {
            for (int x = area.x; x < area.right(); ++x) row[x] = blendOver(src, row[x]);
        }
    }
}

void blitPicture(const PixelTarget& target, const PixelRect& clip, const PixelRect& rect, const SoftPicture& picture,
                 const PictureSpan& span, Color4B modulate) {
    const PixelRect area = rect.intersection(clip).intersection({0, 0, target.width, target.height});
    // A non-empty area also implies that rect.w and rect.h are above 0, which the divisions
    // further down rely on.
    if (area.isEmpty() || picture.width() <= 0 || modulate.a == 0) return;
    const bool plain = modulate.r == 255 && modulate.g == 255 && modulate.b == 255 && modulate.a == 255;
    // The factor in premultiplied form: colour times opacity.
    const uint32_t ma = modulate.a, mr = mul255(modulate.r, ma), mg = mul255(modulate.g, ma), mb = mul255(modulate.b, ma);
    // Negative for a mirrored picture; the sign later chooses the reading direction.
    const float spanW = span.rightX - span.leftX, spanH = span.bottomY - span.topY;
    const int maxX = picture.width() - 1, maxY = picture.height() - 1;

    // Measured against the whole rectangle and not the visible area, so a picture does not switch
    // between copying and filtering as it slides under a clip.
    if (std::abs(std::abs(spanW) - static_cast<float>(rect.w)) <= ONE_FOR_ONE_SLACK &&
        std::abs(std::abs(spanH) - static_cast<float>(rect.h)) <= ONE_FOR_ONE_SLACK) {
        // One picture pixel a frame pixel, read forwards or backwards.
        const int stepX = spanW < 0 ? -1 : 1, stepY = spanH < 0 ? -1 : 1;
        // A mirrored span starts at the far edge of its first pixel: with leftX 10 and rightX 0
        // the first column read is 9, then 8 and so on.
        const int originX = static_cast<int>(std::lround(stepX > 0 ? span.leftX : span.leftX - 1));
        const int originY = static_cast<int>(std::lround(stepY > 0 ? span.topY : span.topY - 1));
        // The frame columns whose picture column lies inside the picture; the odd column outside
        // (a rectangle a pixel larger than the picture) repeats the edge.
        auto sourceColumn = [&](int x) { return originX + stepX * (x - rect.x); };
        // Trims both ends to the columns that need no clamping. For a picture 10 wide in a
        // rectangle 11 wide with a span of 0..10, columns 0..9 stay inside and the last one
        // repeats picture column 9.
        int inFrom = area.x, inTo = area.right();
        while (inFrom < inTo && (sourceColumn(inFrom) < 0 || sourceColumn(inFrom) > maxX)) ++inFrom;
        while (inTo > inFrom && (sourceColumn(inTo - 1) < 0 || sourceColumn(inTo - 1) > maxX)) --inTo;
        for (int y = area.y; y < area.bottom(); ++y) {
            const int sy = std::clamp(originY + stepY * (y - rect.y), 0, maxY);
            const uint32_t* src = picture.row(sy);
            uint32_t* dst = target.pixels + static_cast<std::ptrdiff_t>(y) * target.pitch;
            auto edge = [&](int x) {
                const uint32_t p = src[std::clamp(sourceColumn(x), 0, maxX)];
                dst[x] = blendOver(plain ? p : modulated(p, mr, mg, mb, ma), dst[x]);
            };
            for (int x = area.x; x < inFrom; ++x) edge(x);
            // With no column inside, sourceColumn could point outside the row, so the row's start
            // stands in and is not read.
            const uint32_t* s = inFrom < inTo ? src + sourceColumn(inFrom) : src;
            if (plain && stepX > 0) {
                if (inFrom < inTo) blendRowOver(dst + inFrom, s, inTo - inFrom);
            } else {
                for (int x = inFrom; x < inTo; ++x, s += stepX) dst[x] = blendOver(plain ? *s : modulated(*s, mr, mg, mb, ma), dst[x]);
            }
            // If no column was inside, the first edge loop has already covered the whole width and
            // this one does nothing, so no pixel is blended twice.
            for (int x = std::max(inTo, inFrom); x < area.right(); ++x) edge(x);
        }
        return;
    }
    // Stretched: each frame pixel's centre samples the four nearest picture pixels. Columns are
    // worked out once per call, so the inner loop is whole numbers only.
    const float perX = spanW / static_cast<float>(rect.w), perY = spanH / static_cast<float>(rect.h);
    struct Column {
        int left, right;
        uint32_t weight;  // of the right one, in 1/256
    };
    // Keeps its room between calls, one buffer per thread. The resize matters beyond storage: the
    // row loop walks the whole vector and must meet exactly area.w entries.
    thread_local std::vector<Column> columns;
    columns.resize(static_cast<size_t>(area.w));
    for (int x = area.x; x < area.right(); ++x) {
        // The halves convert between pixel centres and pixel indices. A span of 0..4 over 8 frame
        // pixels has perX 0.5: the second pixel gives 1.5 * 0.5 - 0.5 = 0.25, so columns 0 and 1
        // with weight 64. The first gives -0.25, and both its columns clamp to 0.
        const float fx = span.leftX + (static_cast<float>(x - rect.x) + 0.5f) * perX - 0.5f;
        const int x0 = static_cast<int>(std::floor(fx));
        columns[static_cast<size_t>(x - area.x)] = {std::clamp(x0, 0, maxX), std::clamp(x0 + 1, 0, maxX),
                                                    static_cast<uint32_t>((fx - static_cast<float>(x0)) * 256)};
    }
    for (int y = area.y; y < area.bottom(); ++y) {
        const float fy = span.topY + (static_cast<float>(y - rect.y) + 0.5f) * perY - 0.5f;
        // floor and not a plain cast, which would round -0.25 up to 0 and make the weight below
        // negative.
        const int y0 = static_cast<int>(std::floor(fy));
        const auto wy = static_cast<uint32_t>((fy - static_cast<float>(y0)) * 256);
        const uint32_t* top = picture.row(std::clamp(y0, 0, maxY));
        const uint32_t* bottom = picture.row(std::clamp(y0 + 1, 0, maxY));
        uint32_t* dst = target.pixels + static_cast<std::ptrdiff_t>(y) * target.pitch + area.x;
        for (const Column& c : columns) {
            uint32_t p = bilinear(top[c.left], top[c.right], bottom[c.left], bottom[c.right], c.weight, wy);
            if (!plain) p = modulated(p, mr, mg, mb, ma);
            *dst = blendOver(p, *dst);
            ++dst;
        }
    }
}

}  // namespace engine
