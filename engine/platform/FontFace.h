#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

// A TrueType face at one pixel size, as the platform's text renderer opened it.
class FontFace {
public:
    virtual ~FontFace() = default;
    // Pixels from one line's top to the next.
    virtual int lineSkip() const = 0;
    // Width in pixels of one line of UTF-8 text; 0 when it cannot be measured.
    virtual int measure(const std::string& line) const = 0;
    virtual bool hasGlyph(uint32_t codePoint) const = 0;
    // One line of UTF-8 text in white, its coverage as alpha (straight RGBA, rows from the top);
    // false (and one log line) when it cannot be drawn.
    virtual bool render(const std::string& line, int& width, int& height, std::vector<uint8_t>& rgba) const = 0;
};

// The font file at a pixel size; null (and one log line) when it is no usable font.
std::unique_ptr<FontFace> openFontFace(const std::string& path, int pixelSize);

// The installed file the platform picks for a family (and weight, e.g. "bold"); "" when it would
// only substitute another family.
std::string findInstalledFont(const std::string& family, const std::string& style = {});

}  // namespace engine
