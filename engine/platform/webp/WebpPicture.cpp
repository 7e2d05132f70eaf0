#include "engine/platform/webp/WebpPicture.h"

#include <webp/decode.h>

namespace engine::webp {

// Decoding into our own buffer, never letting libwebp allocate, keeps the limits the only ones
// that decide how much memory a picture costs.
bool decodeRgba(const uint8_t* data, size_t size, const PictureHeader& header, int& width, int& height,
                std::vector<uint8_t>& rgba) {
    int infoWidth = 0;
    int infoHeight = 0;
    if (!WebPGetInfo(data, size, &infoWidth, &infoHeight) ||
        static_cast<uint32_t>(infoWidth) != header.width ||
        static_cast<uint32_t>(infoHeight) != header.height)
        return false;
    const size_t stride = size_t{header.width} * 4;
    rgba.resize(stride * header.height);
    if (!WebPDecodeRGBAInto(data, size, rgba.data(), rgba.size(), static_cast<int>(stride))) return false;
    width = infoWidth;
    height = infoHeight;
    return true;
}

}  // namespace engine::webp
