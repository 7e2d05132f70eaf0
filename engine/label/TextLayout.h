#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

class FontFace;

// The code points of UTF-8 text; a malformed byte stands for itself (U+FFFD would hide it).
std::vector<uint32_t> decodeUtf8(const std::string& text);

// Width in pixels of one line drawn with the font.
int measureLine(const FontFace* font, const std::string& line);

// Splits text into lines: at every '\n', and, with a width > 0, between words so that each line
// fits it (a word wider than the width is cut between characters).
std::vector<std::string> wrapText(const FontFace* font, const std::string& text, int maxWidth);

}  // namespace engine
