#pragma once

#include <string>

namespace service {

// A caller's text as an answer or a log line may show it: printable ASCII kept, every other
// byte as \xNN (so the JSON around it stays valid UTF-8 whatever was sent), at most `maxBytes`
// of the text, "..." when cut.
std::string shownText(const std::string& text, size_t maxBytes);

}  // namespace service
