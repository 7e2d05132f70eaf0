/*
 * Converts a surface to RGBA32 in a temporary copy, then packs its rows into the caller's vector,
 * leaving the source surface's format alone.
 */
#include "engine/platform/sdl/SurfacePixels.h"

#include <algorithm>

#include "engine/platform/sdl/SdlHandles.h"

namespace engine::sdl {

bool readRgba(SDL_Surface* surface, int& width, int& height, std::vector<uint8_t>& rgba) {
    SurfacePtr converted(SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0));
    if (!converted) return false;
    width = converted->w;
    height = converted->h;
    const size_t rowBytes = static_cast<size_t>(width) * 4;
    rgba.resize(rowBytes * static_cast<size_t>(height));
    SDL_LockSurface(converted.get());
    const auto* pixels = static_cast<const uint8_t*>(converted->pixels);
    for (int y = 0; y < height; ++y) {
        // SDL may pad rows, so the source advances by pitch and the target by width times 4; one
        // copy of the whole block would slant the picture.
        std::copy_n(pixels + static_cast<size_t>(converted->pitch) * static_cast<size_t>(y), rowBytes,
                    rgba.data() + rowBytes * static_cast<size_t>(y));
    }
    SDL_UnlockSurface(converted.get());
    return true;
}

}  // namespace engine::sdl
