#pragma once

#include <cstdint>
#include <cstdlib>

// The play scenes' two kinds of draw from the C library's generator, which the scenes seed.
namespace playfield {

// A value in [0, 1): the next 31-bit draw over 2^31.
inline float unitRandom() { return static_cast<float>(static_cast<double>(lrand48()) / 2147483648.0); }

// The next non-negative 31-bit draw; fixed width, since `long` is 32 bits in the browser.
inline int32_t wholeRandom() {
    return static_cast<int32_t>(lrand48());
}

}  // namespace playfield
