#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

// PNG and JPEG bytes to RGBA (straight alpha, rows from the top) with SDL_image.
bool decodeImageWithSdl(const uint8_t* data, size_t size, int& width, int& height, std::vector<uint8_t>& rgba);

// Makes Image decode files and memory through SDL_image. Needs no window; the media layer calls
// it when it starts, tools and tests may call it on their own. Calling it again is harmless.
void installImageDecoder();

}  // namespace engine
