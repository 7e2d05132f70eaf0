#pragma once

#include <string>
#include <vector>

#include "engine/label/Label.h"

namespace engine {

class FontFace;
class Image;

// Where the lines go in the picture and how they line up.
struct TextPicture {
    int width = 0, height = 0;  // pixels of the picture (the label's box)
    int lineSkip = 0;           // pixels from one line's top to the next
    TextHAlignment hAlign = TextHAlignment::LEFT;
    TextVAlignment vAlign = TextVAlignment::TOP;
};

// Draws the lines in white, anti-aliased, into a transparent picture of the box: the label tints
// it through vertex colour, so a colour change needs no new picture. Null (and a log line) on failure.
Image* rasterizeText(const FontFace* font, const std::vector<std::string>& lines, const std::vector<int>& lineWidths,
                     const TextPicture& layout);

}  // namespace engine
