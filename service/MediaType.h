#pragma once

#include <string>

namespace service {

// The Content-Type a file of the browser edition is served with, from its name's extension
// (in any case); application/octet-stream for any other.
const char* mediaTypeOf(const std::string& fileName);

}  // namespace service
