// Pictures in the browser edition: PNG and JPEG decoded by SDL_image (its built-in decoders, so
// no codec library is shipped); no screenshots are written, the page's tests take their own.
#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <algorithm>
#include <limits>
#include <optional>

#include "engine/core/Log.h"
#include "engine/platform/ImageDecoder.h"
#include "engine/platform/ImageDecoderHeader.h"
#include "engine/platform/PngWriter.h"
#include "engine/platform/sdl/SdlHandles.h"
#include "engine/render/Image.h"

namespace engine {

bool decodePicture(const uint8_t* data, size_t size, int& width, int& height, std::vector<uint8_t>& rgba) {
    if (!data || size == 0 || size > static_cast<size_t>(std::numeric_limits<int>::max())) return false;
    const std::optional<PictureHeader> header = readPictureHeader(data, size);
    if (!header || !fitsDecodeLimits(*header)) return false;
    SDL_RWops* stream = SDL_RWFromConstMem(data, static_cast<int>(size));
    sdl::SurfacePtr decoded(stream ? IMG_Load_RW(stream, 1) : nullptr);
    if (!decoded) return false;
    sdl::SurfacePtr converted(SDL_ConvertSurfaceFormat(decoded.get(), SDL_PIXELFORMAT_RGBA32, 0));
    if (!converted) return false;
    width = converted->w;
    height = converted->h;
    const size_t rowBytes = static_cast<size_t>(width) * 4;
    rgba.resize(rowBytes * static_cast<size_t>(height));
    SDL_LockSurface(converted.get());
    const auto* pixels = static_cast<const uint8_t*>(converted->pixels);
    for (int y = 0; y < height; ++y) {
        std::copy_n(pixels + static_cast<size_t>(converted->pitch) * static_cast<size_t>(y), rowBytes,
                    rgba.data() + rowBytes * static_cast<size_t>(y));
    }
    SDL_UnlockSurface(converted.get());
    return true;
}

void installImageDecoder() { Image::setDecoder(&decodePicture); }

bool savePng(const Image&, const std::string& path) {
    log("image: %s not written: the browser edition writes no picture files", path.c_str());
    return false;
}

}  // namespace engine
