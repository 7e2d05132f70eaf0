#pragma once

#include <string>

namespace desktop {

// Whether the game will read a balance from this stored save text, by the game's own rule: a
// text it cannot decipher into "<balance>+<marker>" makes it start a new balance, saved over the
// old text at once. (A readable text with a foreign marker is read, and left alone.)
bool isReadableSavedBalance(const std::string& stored);

}  // namespace desktop
