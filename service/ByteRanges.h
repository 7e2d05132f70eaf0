#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace service {

// A Range header's byte ranges as (first, last), -1 where a bound is not given ("bytes=-500"
// is (-1, 500): the last 500 bytes). Anything malformed gives none: the whole file is sent.
std::vector<std::pair<int64_t, int64_t>> parseByteRanges(const std::string& header);

// The first and last byte that one range checked to lie inside a file of `size` bytes sends.
std::pair<uint64_t, uint64_t> byteSpanOf(std::pair<int64_t, int64_t> range, uint64_t size);

}  // namespace service
