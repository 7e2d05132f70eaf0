#pragma once

#include <optional>
#include <string>

namespace service {

// A player's name as the boards show it: trimmed of spaces, then 3 to 16 ASCII letters, digits,
// spaces, '_', '-' or '.'; nullopt for any other.
std::optional<std::string> playerName(const std::string& asked);

}  // namespace service
