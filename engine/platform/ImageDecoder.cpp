#include "engine/platform/ImageDecoder.h"

#include <cstring>
#include <limits>

#include <SDL2/SDL_image.h>

#include "engine/platform/SdlHandles.h"
#include "engine/render/Image.h"

namespace engine {
namespace {

void initCodecsOnce() {
    static const int loaded = IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);
    (void)loaded;  // a missing codec shows up as a failed decode, reported by Image with the file name
}

}  // namespace

bool decodeImageWithSdl(const uint8_t* data, size_t size, int& width, int& height, std::vector<uint8_t>& rgba) {
    if (!data || size == 0 || size > static_cast<size_t>(std::numeric_limits<int>::max())) return false;
    initCodecsOnce();
    SDL_RWops* stream = SDL_RWFromConstMem(data, static_cast<int>(size));
    if (!stream) return false;
    sdl::SurfacePtr decoded(IMG_Load_RW(stream, 1));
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
