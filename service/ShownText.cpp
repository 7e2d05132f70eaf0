/*
 * Escapes a text byte by byte into printable ASCII.
 */
#include "service/ShownText.h"

namespace service {

std::string shownText(const std::string& text, size_t maxBytes) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string shown;
    // The limit counts input bytes: an escaped one grows to four characters, so the result can
    // reach 4 * maxBytes + 3.
    for (size_t i = 0; i < text.size() && i < maxBytes; ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c >= 0x20 && c < 0x7F) {
            shown += static_cast<char>(c);
        } else {
            shown += "\\x";
            shown += kHex[c >> 4];
            shown += kHex[c & 15];
        }
    }
    if (text.size() > maxBytes) shown += "...";
    return shown;
}

}  // namespace service
