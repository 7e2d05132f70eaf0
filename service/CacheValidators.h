#pragma once

#include <cstdint>
#include <ctime>
#include <string>

namespace service {

// A strong ETag for one stored variant of a file: its size, its modification time to the
// nanosecond, and which variant it is ("" as it is, "-gz", "-br": different bytes each).
std::string entityTagOf(uint64_t size, const timespec& modified, const char* variant);

// An HTTP date, "Sun, 06 Nov 1994 08:49:37 GMT", whatever the process's locale.
std::string httpDate(std::time_t time);

// Whether an If-None-Match value names `entityTag` (weakly compared: W/"x" names "x") or is
// "*": the client's copy is current.
bool ifNoneMatchHits(const std::string& ifNoneMatch, const std::string& entityTag);

}  // namespace service
