/*
 * Reads the renderer string of the current OpenGL context and recognises, by substring, the names
 * that mean drawing on the CPU.
 */
#include "engine/platform/sdl/GpuProbe.h"

#include <SDL2/SDL.h>

namespace engine {

bool isSoftwareGlRenderer(std::string_view glRenderer) {
    for (std::string_view name : {"llvmpipe", "softpipe", "swrast", "Software Rasterizer"}) {
        if (glRenderer.find(name) != std::string_view::npos) return true;
    }
    return false;
}

std::string_view currentGlRenderer() {
    constexpr unsigned kGlRenderer = 0x1F01;
    using GetString = const unsigned char* (*)(unsigned);
    if (!SDL_GL_GetCurrentContext()) return {};
    auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const unsigned char* name = getString ? getString(kGlRenderer) : nullptr;
    // The view points at GL's own string, not a copy, so use it while the context lives.
    return name ? std::string_view(reinterpret_cast<const char*>(name)) : std::string_view();
}

}  // namespace engine
