/*
 * Reads a picture file, decodes it to RGBA, wraps the pixels in a temporary surface and gives that
 * to SDL as the window's icon. Each step that fails returns false before the window is touched,
 * and all but the null window check log a line.
 */
#include "engine/platform/sdl/WindowIcon.h"

#include <cstdint>
#include <optional>
#include <vector>

#include "engine/core/Log.h"
#include "engine/platform/ImageDecoder.h"
#include "engine/platform/sdl/SdlHandles.h"
#include "engine/resource/FileUtils.h"

namespace engine {

bool setWindowIcon(SDL_Window* window, const std::string& path) {
    if (!window) return false;
    const std::optional<std::string> bytes = FileUtils::readFileAtPath(path);
    if (!bytes) {
        log("window icon: cannot read '%s'", path.c_str());
        return false;
    }
    int width = 0, height = 0;
    // The surface made below borrows these pixels instead of copying them. Declared earlier, the
    // vector is destroyed after the surface.
    std::vector<uint8_t> rgba;
    if (!decodePicture(reinterpret_cast<const uint8_t*>(bytes->data()), bytes->size(), width, height, rgba)) {
        log("window icon: '%s' is not a picture", path.c_str());
        return false;
    }
    // SDL copies the pixels into the window system's icon before this returns.
    sdl::SurfacePtr surface(SDL_CreateRGBSurfaceWithFormatFrom(rgba.data(), width, height, 32, width * 4,
                                                               SDL_PIXELFORMAT_RGBA32));
    if (!surface) {
        log("window icon: cannot make a %d x %d surface: %s", width, height, SDL_GetError());
        return false;
    }
    SDL_SetWindowIcon(window, surface.get());
    logAt(LogLevel::DEBUG, "window icon: %s (%d x %d)", path.c_str(), width, height);
    return true;
}

}  // namespace engine
