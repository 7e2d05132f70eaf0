#pragma once

#include <string>

namespace driver {

// Why `url` is no web service address the game can send its requests to ("its port is not from
// 1 to 65535"), or "" when it is one:
// `http://` or `https://` (in any case), a host (a name, an IPv4 address or a bracketed IPv6
// one), an optional port from 1 to 65535, and an optional path. The game appends its paths and
// queries, so a user, a query or a fragment is refused too.
std::string checkServiceUrl(const std::string& url);

}  // namespace driver
