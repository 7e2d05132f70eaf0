/*
 * Converts between bytes and padded Base64 text. Encoding takes three bytes at a time as four
 * 6-bit digits; decoding looks each character up in a table built at compile time and collects
 * bits until a byte is full. Decoding is strict: wrong length, foreign characters, misplaced
 * padding or stray leftover bits give nullopt, while empty text gives an empty string.
 */
#include "engine/resource/Base64.h"

#include <array>
#include <cstdint>

namespace engine {
namespace {

constexpr char ALPHABET[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr int8_t INVALID = -1;

constexpr std::array<int8_t, 256> makeDecodeTable() {
    std::array<int8_t, 256> table{};
    table.fill(INVALID);
    for (int i = 0; i < 64; ++i) table[static_cast<unsigned char>(ALPHABET[i])] = static_cast<int8_t>(i);
    return table;
}
constexpr std::array<int8_t, 256> DECODE_TABLE = makeDecodeTable();

int sextet(char c) {
    // char may be signed, so without the cast a byte above 127 would index before the table.
    return DECODE_TABLE[static_cast<unsigned char>(c)];
}

// Counts two signs at most; a third stays in the body and fails there as an invalid character.
size_t paddingLength(std::string_view text) {
    size_t padding = 0;
    while (padding < 2 && padding < text.size() && text[text.size() - 1 - padding] == '=') ++padding;
    return padding;
}

}  // namespace

std::string base64Encode(std::string_view bytes) {
    std::string text;
    // Rounds up to whole groups: 4 bytes need 8 characters.
    text.reserve((bytes.size() + 2) / 3 * 4);
    size_t i = 0;
    for (; i + 3 <= bytes.size(); i += 3) {
        const uint32_t group = static_cast<uint32_t>(static_cast<unsigned char>(bytes[i])) << 16 |
                               static_cast<uint32_t>(static_cast<unsigned char>(bytes[i + 1])) << 8 |
                               static_cast<unsigned char>(bytes[i + 2]);
        for (int shift = 18; shift >= 0; shift -= 6) text.push_back(ALPHABET[(group >> shift) & 63]);
    }
    const size_t rest = bytes.size() - i;
    if (rest == 0) return text;
    // Missing bytes count as zero bits. The single byte 0x41 gives the digits 16 and 16, written
    // as QQ==.
    uint32_t group = static_cast<uint32_t>(static_cast<unsigned char>(bytes[i])) << 16;
    if (rest == 2) group |= static_cast<uint32_t>(static_cast<unsigned char>(bytes[i + 1])) << 8;
    text.push_back(ALPHABET[(group >> 18) & 63]);
    text.push_back(ALPHABET[(group >> 12) & 63]);
    text.push_back(rest == 2 ? ALPHABET[(group >> 6) & 63] : '=');
    text.push_back('=');
    return text;
}

std::optional<std::string> base64Decode(std::string_view text) {
    if (text.size() % 4 != 0) return std::nullopt;
    const size_t padding = paddingLength(text);
    const std::string_view body = text.substr(0, text.size() - padding);
    std::string bytes;
    bytes.reserve(text.size() / 4 * 3);
    uint32_t buffer = 0;
    int bits = 0;
    for (char c : body) {
        const int value = sextet(c);
        if (value == INVALID) return std::nullopt;  // also a '=' before the end
        // At most 6 bits wait from earlier characters, so 24 are ample and the mask only sheds
        // used ones.
        buffer = (buffer << 6 | static_cast<uint32_t>(value)) & 0xFFFFFF;
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            bytes.push_back(static_cast<char>((buffer >> bits) & 0xFF));
        }
    }
    // Leftover bits must be zero, or two texts would decode to the same bytes.
    if (bits > 0 && (buffer & ((1u << bits) - 1)) != 0) return std::nullopt;
    return bytes;
}

}  // namespace engine
