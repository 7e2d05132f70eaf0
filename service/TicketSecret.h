#pragma once

#include <string>

namespace service {

// The secret tickets are signed with: the first line of `path`, at least 32 characters. When the
// file does not exist and `create` is set, a new random one is written there first (mode 0600,
// never replacing a file another instance made at the same moment). "" with `error` set when
// there is none; the secret itself never appears in an error.
std::string loadTicketSecret(const std::string& path, bool create, std::string& error);

}  // namespace service
