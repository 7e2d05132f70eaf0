/*
 * Wraps the image's pixels in an SDL surface without copying them and lets SDL_image encode that
 * surface to the file, logging the reason when either step fails.
 */
#include "engine/platform/PngWriter.h"

#include <SDL2/SDL_image.h>

#include "engine/core/Log.h"
#include "engine/platform/SdlHandles.h"
#include "engine/render/Image.h"

namespace engine {

bool savePng(const Image& image, const std::string& path) {
    if (image.width() <= 0 || image.height() <= 0) {
        log("png: nothing to write to %s", path.c_str());
        return false;
    }
    // SDL only reads the pixels here, the surface never writes to them.
    sdl::SurfacePtr surface(SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(image.data()), image.width(),
                                                               image.height(), 32, image.width() * 4,
                                                               SDL_PIXELFORMAT_RGBA32));
    // The null check comes first, so no encoding starts without a surface; SDL_image reports
    // through SDL's error text, so one log line covers both failures.
    if (!surface || IMG_SavePNG(surface.get(), path.c_str()) != 0) {
        log("png: cannot write %s: %s", path.c_str(), SDL_GetError());
        return false;
    }
    return true;
}

}  // namespace engine
