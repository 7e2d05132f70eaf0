#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

// The largest picture decoded: far above any of the game's (the contact sheet is 1700 x 2550),
// far below what a phone can spare.
inline constexpr int MAX_DECODED_SIDE = 16384;
inline constexpr int MAX_DECODED_PIXELS = 4096 * 4096;

// PNG, JPEG and WebP bytes to RGBA (straight alpha, rows from the top) with the platform's decoders.
// Other formats, and pictures whose header declares more than the limits above, are refused before
// decoding.
bool decodePicture(const uint8_t* data, size_t size, int& width, int& height, std::vector<uint8_t>& rgba);

// Makes Image decode files and memory through those decoders. Needs no window; the media layer calls
// it when it starts, tools and tests may call it on their own. Calling it again is harmless.
void installImageDecoder();

}  // namespace engine
