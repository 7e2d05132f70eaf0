// Pictures in the browser edition: PNG and JPEG decoded by SDL_image (its built-in decoders, so
// no codec library is shipped for them), WebP, which most of the resources are, by libwebp's
// decoder alone (smaller than SDL_image's WebP support, which wraps the same decoder); no
// screenshots are written, the page's tests take their own.
#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <limits>
#include <optional>

#include "engine/core/Log.h"
#include "engine/platform/ImageDecoder.h"
#include "engine/platform/ImageDecoderHeader.h"
#include "engine/platform/PngWriter.h"
#include "engine/platform/sdl/SdlHandles.h"
#include "engine/platform/sdl/SurfacePixels.h"
#include "engine/platform/webp/WebpPicture.h"
#include "engine/render/Image.h"

namespace engine {

bool decodePicture(const uint8_t* data, size_t size, int& width, int& height, std::vector<uint8_t>& rgba) {
    if (!data || size == 0 || size > static_cast<size_t>(std::numeric_limits<int>::max())) return false;
    const std::optional<PictureHeader> header = readPictureHeader(data, size);
    if (!header || !fitsDecodeLimits(*header)) return false;
    if (header->format == PictureFormat::Webp)
        return webp::decodeRgba(data, size, *header, width, height, rgba);
    SDL_RWops* stream = SDL_RWFromConstMem(data, static_cast<int>(size));
    sdl::SurfacePtr decoded(stream ? IMG_Load_RW(stream, 1) : nullptr);
    if (!decoded) return false;
    return sdl::readRgba(decoded.get(), width, height, rgba);
}

void installImageDecoder() { Image::setDecoder(&decodePicture); }

bool savePng(const Image&, const std::string& path) {
    log("image: %s not written: the browser edition writes no picture files", path.c_str());
    return false;
}

}  // namespace engine
