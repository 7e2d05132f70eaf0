/*
 * Strips Vietnamese signs from UTF-8 text and builds the shuffled 14-letter set for a word. The
 * set is made from the stripped word, since it is filled byte by byte and a signed letter takes
 * several bytes. Its random draws use the stream kept apart from play.
 */
#include "game/app/GameUtils.h"

namespace GameUtils {
namespace {

struct SignedLetters {
    const char* base;
    const char* variants;  // precomposed UTF-8 letters, one after the other
};

constexpr SignedLetters kSignedLetters[] = {
    {"a", "àáạảãâầấậẩẫăằắặẳẵ"},
    {"A", "ÀÁẠẢÃÂẦẤẬẨẪĂẰẮẶẲẴ"},
    {"d", "đ"},
    {"D", "Đ"},
    {"e", "èéẹẻẽêềếệểễ"},
    {"E", "ÈÉẸẺẼÊỀẾỆỂỄ"},
    {"i", "ìíịỉĩ"},
    {"I", "ÌÍỊỈĨ"},
    {"o", "òóọỏõôồốộổỗơờớợởỡ"},
    {"O", "ÒÓỌỎÕÔỒỐỘỔỖƠỜỚỢỞỠ"},
    {"u", "ùúụủũưừứựửữ"},
    {"U", "ÙÚỤỦŨƯỪỨỰỬỮ"},
    {"y", "ỳýỵỷỹ"},
    {"Y", "ỲÝỴỶỸ"},
};

constexpr const char* kFillAlphabet = "ABCDEGHIKLMNOPQRSTUVXY";
// Must equal the length of kFillAlphabet, as it is the exclusive upper bound of the index drawn
// into it.
constexpr int kFillAlphabetSize = 22;
constexpr size_t kPuzzleLetters = 14;

// The lead byte tells the length: à starts with 0xC3 and takes 2 bytes, ạ starts with 0xE1 and
// takes 3.
size_t utf8SequenceLength(unsigned char lead) {
    if (lead >= 0xF0) return 4;
    if (lead >= 0xE0) return 3;
    if (lead >= 0xC0) return 2;
    return 1;
}

std::vector<std::string> splitUtf8(const std::string& letters) {
    std::vector<std::string> pieces;
    for (size_t i = 0; i < letters.size();) {
        size_t length = utf8SequenceLength(static_cast<unsigned char>(letters[i]));
        pieces.push_back(letters.substr(i, length));
        i += length;
    }
    return pieces;
}

char upperAscii(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

}  // namespace

std::string removeVietNameseSign(const std::string& text) {
    std::string plain = text;
    for (const SignedLetters& letters : kSignedLetters) {
        for (const std::string& variant : splitUtf8(letters.variants)) {
            plain = ReplaceAll(plain, variant, letters.base);
        }
    }
    return plain;
}

std::vector<char> generateRandomNoSignVNChar(const std::string& word) {
    const std::string plain = removeVietNameseSign(word);
    std::vector<char> work;
    // Anything past 14 bytes is cut off, while a shorter word is topped up: "đá" gives D and A
    // plus 12 random letters.
    for (size_t i = 0; i < plain.size() && work.size() < kPuzzleLetters; ++i)
        work.push_back(upperAscii(plain[i]));
    while (work.size() < kPuzzleLetters) work.push_back(kFillAlphabet[getRandomNumberOutsidePlay(0, kFillAlphabetSize)]);

    std::vector<char> shuffled;
    while (!work.empty()) {
        // Each pick is removed from the pool, so every letter, repeats included, is moved to the
        // result exactly once.
        size_t pick = static_cast<size_t>(getRandomNumberOutsidePlay(0, static_cast<int>(work.size())));
        shuffled.push_back(work[pick]);
        work.erase(work.begin() + static_cast<std::ptrdiff_t>(pick));
    }
    return shuffled;
}

}  // namespace GameUtils
