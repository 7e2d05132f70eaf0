#include "engine/platform/ImageDecoder.h"

#include <cstring>
#include <limits>

#include <SDL2/SDL_image.h>

#include "engine/core/Log.h"
#include "engine/platform/ImageDecoderHeader.h"
#include "engine/platform/SdlHandles.h"
#include "engine/render/Image.h"

namespace engine {
namespace {

void initCodecsOnce() {
    static const int loaded = IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);
    (void)loaded;  // a missing codec shows up as a failed decode, reported by Image with the file name
}

// The decoder allocates the whole picture before it reads a pixel, so a few bytes that declare a
// huge one would cost gigabytes: the header's size is checked first.
bool fitsDecodeLimits(const PictureHeader& header) {
    if (header.width == 0 || header.height == 0 || header.width > MAX_DECODED_SIDE ||
        header.height > MAX_DECODED_SIDE ||
        uint64_t{header.width} * header.height > static_cast<uint64_t>(MAX_DECODED_PIXELS)) {
        log("image: a %u x %u picture is larger than the decoder takes (%d pixels, %d a side)", header.width,
            header.height, MAX_DECODED_PIXELS, MAX_DECODED_SIDE);
        return false;
    }
    return true;
}

}  // namespace

bool decodeImageWithSdl(const uint8_t* data, size_t size, int& width, int& height, std::vector<uint8_t>& rgba) {
    if (!data || size == 0 || size > static_cast<size_t>(std::numeric_limits<int>::max())) return false;
    // Only the two formats the game uses: SDL_image would otherwise try every format it knows on
    // downloaded bytes.
    const std::optional<PictureHeader> header = readPictureHeader(data, size);
    if (!header || !fitsDecodeLimits(*header)) return false;
    initCodecsOnce();
    SDL_RWops* stream = SDL_RWFromConstMem(data, static_cast<int>(size));
    if (!stream) return false;
    // The format's own loader: IMG_Load*_RW sniff every format SDL_image knows whatever type
    // they are told, so a JPEG-looking text with "<svg" in it went to the SVG reader, which leaks.
    sdl::SurfacePtr decoded(header->format == PictureFormat::Png ? IMG_LoadPNG_RW(stream) : IMG_LoadJPG_RW(stream));
    SDL_RWclose(stream);
    if (!decoded) return false;
    sdl::SurfacePtr converted(SDL_ConvertSurfaceFormat(decoded.get(), SDL_PIXELFORMAT_RGBA32, 0));
    if (!converted) return false;
    width = converted->w;
    height = converted->h;
    const size_t rowBytes = static_cast<size_t>(width) * 4;
    rgba.resize(rowBytes * static_cast<size_t>(height));
    SDL_LockSurface(converted.get());
    const auto* source = static_cast<const uint8_t*>(converted->pixels);
    for (int y = 0; y < height; ++y) {
        std::memcpy(rgba.data() + rowBytes * static_cast<size_t>(y), source + static_cast<size_t>(converted->pitch) * static_cast<size_t>(y), rowBytes);
    }
    SDL_UnlockSurface(converted.get());
    return true;
}

void installImageDecoder() { Image::setDecoder(&decodeImageWithSdl); }

}  // namespace engine
