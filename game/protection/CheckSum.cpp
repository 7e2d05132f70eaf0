/*
 * Writes an MD5 digest as hexadecimal text, for getCheckSum after putting the salt in front of the
 * input.
 */
#include "game/protection/CheckSum.h"

#include "game/protection/BuildSettings.h"
#include "game/protection/Md5.h"

namespace GameUtils {

std::string md5Hex(const std::string& bytes) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string hex;
    hex.reserve(32);
    for (const uint8_t byte : md5(bytes)) {
        // The high half comes first, so 0x3A becomes "3a".
        hex.push_back(kHex[byte >> 4]);
        hex.push_back(kHex[byte & 0x0F]);
    }
    return hex;
}

std::string getCheckSum(const std::string& text) {
    return md5Hex(BuildSettings::checksumSalt() + text);
}

}  // namespace GameUtils
