/*
 * Builds one RGBA picture of lines that are already wrapped and measured, with the text held in
 * the alpha channel alone. rasterizeText renders each line into a reused buffer, and stampCoverage
 * merges its alpha into the picture at the place lineLeft and blockTop derive from the alignment.
 * `lines` and `lineWidths` must match index by index.
 */
#include "engine/label/TextRasterizer.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/platform/FontFace.h"
#include "engine/render/Image.h"

namespace engine {
namespace {

// Negative when the line is wider than the box: centring 60 in 40 gives -10, and stampCoverage
// then clips both ends.
int lineLeft(TextHAlignment align, int boxWidth, int lineWidth) {
    switch (align) {
        case TextHAlignment::LEFT: return 0;
        case TextHAlignment::CENTER: return (boxWidth - lineWidth) / 2;
        case TextHAlignment::RIGHT: return boxWidth - lineWidth;
    }
    return 0;
}

// A block taller than the box gets a negative top with BOTTOM, which cuts off the first lines and
// keeps the last.
int blockTop(TextVAlignment align, int boxHeight, int blockHeight) {
    switch (align) {
        case TextVAlignment::TOP: return 0;
        case TextVAlignment::CENTER: return (boxHeight - blockHeight) / 2;
        case TextVAlignment::BOTTOM: return boxHeight - blockHeight;
    }
    return 0;
}

// Adds the glyph coverage of one rendered line (RGBA) at (left, top), keeping the stronger alpha
// where lines touch.
void stampCoverage(const std::vector<uint8_t>& line, int lineWidth, int lineHeight, int left, int top,
                   std::vector<uint8_t>& rgba, int width, int height) {
    for (int y = 0; y < lineHeight; ++y) {
        const int ty = top + y;
        if (ty < 0 || ty >= height) continue;
        for (int x = 0; x < lineWidth; ++x) {
            const int tx = left + x;
            if (tx < 0 || tx >= width) continue;
            // Byte 3 of a pixel is its alpha; the rendered line's colour bytes are ignored, so the
            // picture stays white.
            const uint8_t a = line[(static_cast<size_t>(y) * static_cast<size_t>(lineWidth) + static_cast<size_t>(x)) * 4 + 3];
            uint8_t& target = rgba[(static_cast<size_t>(ty) * static_cast<size_t>(width) + static_cast<size_t>(tx)) * 4 + 3];
            // A plain copy would let the transparent part of one line's buffer erase glyphs of its
            // neighbour.
            target = std::max(target, a);
        }
    }
}

}  // namespace

Image* rasterizeText(const FontFace* font, const std::vector<std::string>& lines, const std::vector<int>& lineWidths,
                     const TextPicture& layout) {
    if (!font || layout.width <= 0 || layout.height <= 0) return nullptr;
    // White everywhere, so that filtering at glyph edges never blends in a dark fringe.
    std::vector<uint8_t> rgba(static_cast<size_t>(layout.width) * static_cast<size_t>(layout.height) * 4, 255);
    for (size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 0;

    const int blockHeight = static_cast<int>(lines.size()) * layout.lineSkip;
    int top = blockTop(layout.vAlign, layout.height, blockHeight);
    std::vector<uint8_t> line;
    // `top` advances in the loop header so that a line skipped by `continue`, being empty or not
    // rendered, still takes up its row.
    for (size_t i = 0; i < lines.size(); ++i, top += layout.lineSkip) {
        if (lines[i].empty()) continue;
        int lineWidth = 0, lineHeight = 0;
        if (!font->render(lines[i], lineWidth, lineHeight, line)) continue;
        stampCoverage(line, lineWidth, lineHeight, lineLeft(layout.hAlign, layout.width, lineWidths[i]), top, rgba,
                      layout.width, layout.height);
    }
    return Image::createWithRawData(layout.width, layout.height, std::move(rgba));
}

}  // namespace engine
