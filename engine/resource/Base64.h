#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace engine {

// Standard alphabet with '=' padding.
std::string base64Encode(std::string_view bytes);
// Strict: only the canonical encoding of some bytes is accepted (length a multiple of four,
// alphabet characters, padding only at the end, unused bits zero); anything else is nullopt.
std::optional<std::string> base64Decode(std::string_view text);

}  // namespace engine
