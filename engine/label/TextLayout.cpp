/*
 * Breaks text into lines that fit a pixel width, and decodes UTF-8 into code points. wrapText
 * splits at newlines, then wrapParagraph fills each line with as many words as fit and leaves a
 * word that is too wide to cutWord. Cutting and decoding both step through the bytes with
 * validSequenceLength, so they agree on where a character ends.
 */
#include "engine/label/TextLayout.h"

#include "engine/platform/FontFace.h"

namespace engine {
namespace {

// Bytes in the UTF-8 sequence starting with `lead`; 1 for a stray byte.
size_t sequenceLength(unsigned char lead) {
    if (lead >= 0xF0 && lead < 0xF8) return 4;
    // Leads of 0xF8 and above fail the test before this one and end here as stray bytes.
    if (lead >= 0xE0) return lead < 0xF0 ? 3 : 1;
    if (lead >= 0xC0) return 2;
    return 1;
}

// Falls back to 1 when the sequence would run past the end or a following byte is not of the form
// 10xxxxxx, so callers move on by at least one byte and stay inside the text. `at` must be below
// the size.
size_t validSequenceLength(const std::string& text, size_t at) {
    const size_t length = sequenceLength(static_cast<unsigned char>(text[at]));
    if (at + length > text.size()) return 1;
    for (size_t i = 1; i < length; ++i) {
        if ((static_cast<unsigned char>(text[at + i]) & 0xC0) != 0x80) return 1;
    }
    return length;
}

// Starts with one paragraph, so a trailing newline adds an empty one. Dropping '\r' makes "\r\n" a
// single break.
std::vector<std::string> splitParagraphs(const std::string& text) {
    std::vector<std::string> paragraphs(1);
    for (char c : text) {
        if (c == '\n') {
            paragraphs.emplace_back();
        } else if (c != '\r') {
            paragraphs.back() += c;
        }
    }
    return paragraphs;
}

// Runs of spaces give no empty words: "a  b" yields "a" and "b", so wrapped text loses repeated
// and leading spaces.
std::vector<std::string> splitWords(const std::string& paragraph) {
    std::vector<std::string> words;
    size_t start = 0;
    while (start <= paragraph.size()) {
        const size_t space = paragraph.find(' ', start);
        const size_t end = space == std::string::npos ? paragraph.size() : space;
        if (end > start) words.push_back(paragraph.substr(start, end - start));
        start = end + 1;
    }
    return words;
}

// Cuts a word too wide for a line into pieces that fit; the last piece starts the next line.
void cutWord(const FontFace* font, const std::string& word, int maxWidth, std::vector<std::string>& lines,
             std::string& line) {
    std::string piece;
    for (size_t at = 0; at < word.size();) {
        const size_t length = validSequenceLength(word, at);
        std::string longer = piece + word.substr(at, length);
        // A piece takes its first character even if that alone is too wide, so no empty line is
        // pushed. With characters 20 wide and a limit of 50, "abcde" pushes "ab" and "cd" and
        // leaves "e".
        if (!piece.empty() && measureLine(font, longer) > maxWidth) {
            lines.push_back(piece);
            longer = word.substr(at, length);
        }
        piece = std::move(longer);
        at += length;
    }
    line = piece;
}

void wrapParagraph(const FontFace* font, const std::string& paragraph, int maxWidth, std::vector<std::string>& lines) {
    std::string line;
    for (const std::string& word : splitWords(paragraph)) {
        std::string candidate = line.empty() ? word : line + " " + word;
        if (measureLine(font, candidate) <= maxWidth) {
            line = std::move(candidate);
            continue;
        }
        if (!line.empty()) lines.push_back(line);
        line.clear();
        if (measureLine(font, word) <= maxWidth) {
            line = word;
        } else {
            cutWord(font, word, maxWidth, lines, line);
        }
    }
    // Runs for a paragraph without words too, which keeps blank lines in the text.
    lines.push_back(line);
}

}  // namespace

std::vector<uint32_t> decodeUtf8(const std::string& text) {
    std::vector<uint32_t> codePoints;
    for (size_t at = 0; at < text.size();) {
        const size_t length = validSequenceLength(text, at);
        const auto lead = static_cast<unsigned char>(text[at]);
        // The mask strips the length bits from the lead byte. For E2 82 AC the length is 3, the
        // mask 0x0F and the start value 2; the two following bytes make it 0x82, then 0x20AC.
        uint32_t value = length == 1 ? lead : lead & (0x7F >> length);
        for (size_t i = 1; i < length; ++i) value = (value << 6) | (static_cast<unsigned char>(text[at + i]) & 0x3F);
        codePoints.push_back(value);
        at += length;
    }
    return codePoints;
}

int measureLine(const FontFace* font, const std::string& line) {
    return font ? font->measure(line) : 0;
}

std::vector<std::string> wrapText(const FontFace* font, const std::string& text, int maxWidth) {
    std::vector<std::string> lines;
    // Without this, splitParagraphs would turn empty text into one empty line.
    if (text.empty()) return lines;
    for (const std::string& paragraph : splitParagraphs(text)) {
        if (maxWidth > 0) {
            wrapParagraph(font, paragraph, maxWidth, lines);
        } else {
            lines.push_back(paragraph);
        }
    }
    return lines;
}

}  // namespace engine
