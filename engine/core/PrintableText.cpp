/*
 * Copies text while replacing each byte that is neither printable ASCII nor part of an accepted
 * UTF-8 sequence with a \xHH escape. The scan takes a whole sequence or a single byte at a time.
 */
#include "engine/core/PrintableText.h"

#include <cstdint>

namespace engine {
namespace {

void appendEscaped(std::string& out, unsigned char byte) {
    static constexpr char kDigits[] = "0123456789abcdef";
    out += "\\x";
    out += kDigits[byte >> 4];
    out += kDigits[byte & 15];
}

// The length of the well-formed UTF-8 sequence of two bytes or more at `at`, 0 when there is none.
size_t utf8SequenceAt(std::string_view text, size_t at) {
    const auto lead = static_cast<unsigned char>(text[at]);
    size_t length = 0;
    uint32_t code = 0;
    // Leads 0xc0 and 0xc1 could only begin overlong forms, and those above 0xf4 only codes past
    // 0x10ffff.
    if (lead >= 0xc2 && lead <= 0xdf) {
        length = 2, code = lead & 0x1fu;
    } else if (lead >= 0xe0 && lead <= 0xef) {
        length = 3, code = lead & 0x0fu;
    } else if (lead >= 0xf0 && lead <= 0xf4) {
        length = 4, code = lead & 0x07u;
    } else {
        return 0;
    }
    if (at + length > text.size()) return 0;
    for (size_t i = 1; i < length; ++i) {
        const auto next = static_cast<unsigned char>(text[at + i]);
        if ((next & 0xc0) != 0x80) return 0;
        code = code << 6 | (next & 0x3fu);
    }
    // Overlong means a shorter form exists: e0 80 80 decodes to 0, below 0x800. A C1 control such
    // as c2 9b decodes to 0x9b and is refused too, so both its bytes end up escaped.
    const bool overlong = (length == 3 && code < 0x800) || (length == 4 && code < 0x10000);
    const bool surrogate = code >= 0xd800 && code <= 0xdfff;
    const bool control = code >= 0x80 && code <= 0x9f;  // C1 written as UTF-8
    if (overlong || surrogate || control || code > 0x10ffff) return 0;
    return length;
}

}  // namespace

std::string printable(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (byte >= 0x20 && byte < 0x7f) {
            out += static_cast<char>(byte);
            ++i;
            continue;
        }
        if (const size_t length = byte >= 0x80 ? utf8SequenceAt(text, i) : 0; length > 0) {
            out.append(text.substr(i, length));
            i += length;
            continue;
        }
        // Only this byte is consumed, so a valid character right after a broken lead is still
        // recognised.
        appendEscaped(out, byte);
        ++i;
    }
    return out;
}

}  // namespace engine
