#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

namespace engine {

enum class PictureFormat { Png, Jpeg, Webp };

// What a picture's header declares before any pixel is decoded.
struct PictureHeader {
    PictureFormat format;
    uint32_t width;
    uint32_t height;
};

// The format and size a PNG (its IHDR), a JPEG (its first frame header) or a WebP (its first
// chunk: lossless, lossy or extended) declares; nullopt for any other bytes or a header cut short.
std::optional<PictureHeader> readPictureHeader(const uint8_t* data, size_t size);

// Whether a picture of that size is within the decode limits; false (and one log line) when not.
bool fitsDecodeLimits(const PictureHeader& header);

}  // namespace engine
