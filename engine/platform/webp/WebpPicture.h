#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/platform/ImageDecoderHeader.h"

namespace engine::webp {

// A WebP still picture to RGBA (straight alpha, rows from the top) with libwebp, into a buffer of
// the size its header declared, which the caller has checked against the decode limits; false when
// the bitstream is of another size, animated or damaged. Shared by every platform's decoder.
bool decodeRgba(const uint8_t* data, size_t size, const PictureHeader& header, int& width, int& height,
                std::vector<uint8_t>& rgba);

}  // namespace engine::webp
