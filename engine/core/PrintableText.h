#pragma once

#include <string>
#include <string_view>

namespace engine {

// `text` as a message may show it on a terminal: control bytes (C0, DEL, C1 in either form) and
// bytes that are not UTF-8 become \xHH, so a script line or a setting cannot move the cursor,
// recolour the terminal or break a message into two lines. Well-formed UTF-8 text stays as it is.
std::string printable(std::string_view text);

}  // namespace engine
