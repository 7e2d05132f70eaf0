#pragma once

#include <optional>
#include <string>

namespace service {

struct Inflated {
    std::optional<std::string> bytes;
    bool overCap = false;  // when there are no bytes: too large inflated, else not gzip
};

// A gzip body inflated, stopping as soon as it would pass `cap`: a small bomb stays small.
Inflated inflateGzip(const std::string& body, size_t cap);

}  // namespace service
