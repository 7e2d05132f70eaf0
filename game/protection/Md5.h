#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace GameUtils {

// The MD5 digest (RFC 1321) of some bytes. The request checksum is all it serves: a browser
// build carries no crypto library, and MD5 is small enough to keep here.
std::array<uint8_t, 16> md5(std::string_view bytes);

}  // namespace GameUtils
