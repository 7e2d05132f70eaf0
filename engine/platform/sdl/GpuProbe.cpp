#include "engine/platform/sdl/GpuProbe.h"

#include <cstdlib>
#include <filesystem>
#include <string>

#include <SDL2/SDL.h>

namespace engine {

bool mayHaveHardwareGl() {
    if (const char* software = std::getenv("LIBGL_ALWAYS_SOFTWARE"); software && std::string(software) != "0") return false;
    std::error_code error;
    // Mesa's drivers open DRM nodes; NVIDIA's own driver has its own nodes.
    if (std::filesystem::exists("/dev/nvidia0", error)) return true;
    for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", error)) {
        const std::string name = entry.path().filename().string();
        if (name.starts_with("renderD") || name.starts_with("card")) return true;
    }
    return false;
}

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
    return name ? std::string_view(reinterpret_cast<const char*>(name)) : std::string_view();
}

}  // namespace engine
