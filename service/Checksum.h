#pragma once

#include <string>

namespace service {

// The request checksum the game sends: lower-case hexadecimal MD5 of the salt followed by the
// signed text. "" when the digest cannot be made.
std::string requestChecksum(const std::string& salt, const std::string& text);

// Whether `received` (either letter case) is the checksum of `text`; compares in constant time.
bool checksumMatches(const std::string& salt, const std::string& text, const std::string& received);

// 12 letters or digits, the form the game's build enforces.
bool isValidSalt(const std::string& salt);

}  // namespace service
