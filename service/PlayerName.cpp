/*
 * Trims the outer spaces of a requested name, then refuses it whole if its length or a character
 * breaks the rules.
 */
#include "service/PlayerName.h"

#include <cctype>

namespace service {

std::optional<std::string> playerName(const std::string& asked) {
    const size_t first = asked.find_first_not_of(' ');
    if (first == std::string::npos) return std::nullopt;
    const std::string name = asked.substr(first, asked.find_last_not_of(' ') - first + 1);
    if (name.size() < 3 || name.size() > 16) return std::nullopt;
    for (char c : name) {
        // std::isalnum is undefined for a negative value, which a plain char may hold.
        const unsigned char byte = static_cast<unsigned char>(c);
        if (byte > 127 || !(std::isalnum(byte) || c == ' ' || c == '_' || c == '-' || c == '.'))
            return std::nullopt;
    }
    return name;
}

}  // namespace service
