/*
 * Checks a name byte by byte after trimming; problemWith() returns the text to show the player.
 */
#include "desktop/host/PlayerName.h"

namespace desktop::player_name {

bool isAllowedCharacter(char32_t c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == ' ' ||
           c == '_' || c == '-' || c == '.';
}

std::string trimmed(const std::string& name) {
    const size_t first = name.find_first_not_of(' ');
    if (first == std::string::npos) return "";
    // "  Ann " gives first 2 and last 4, so 3 characters are kept.
    return name.substr(first, name.find_last_not_of(' ') - first + 1);
}

std::string problemWith(const std::string& name) {
    const std::string kept = trimmed(name);
    for (const char c : kept) {
        // Each byte of a UTF-8 letter such as é is 128 or more, so it is refused here, before the
        // length is looked at.
        if (!isAllowedCharacter(static_cast<unsigned char>(c)))
            return "Use letters, digits, spaces, _ - . only.";
    }
    if (kept.size() < kMinLength || kept.size() > kMaxLength) return "A name has 3 to 16 characters.";
    return "";
}

}  // namespace desktop::player_name
