#pragma once

#include <string>

namespace desktop {

// The names a player may take on the boards: 3 to 16 characters, letters, digits, space, '_',
// '-' and '.', without spaces around them. The service checks the same; asking here first tells
// the player at once.
namespace player_name {

constexpr size_t kMinLength = 3;
constexpr size_t kMaxLength = 16;

bool isAllowedCharacter(char32_t c);
// Without the spaces at either end.
std::string trimmed(const std::string& name);
// Why `name` (trimmed) cannot be a player's name, or "" when it can.
std::string problemWith(const std::string& name);

}  // namespace player_name
}  // namespace desktop
