#pragma once

#include <optional>
#include <string>

namespace service {

// RFC 4648 §5 without padding: the alphabet a ticket travels in through forms and headers.
std::string base64UrlEncode(const std::string& bytes);
// Nullopt for a character outside the alphabet, padding, or a length no encoding has.
std::optional<std::string> base64UrlDecode(const std::string& text);

}  // namespace service
