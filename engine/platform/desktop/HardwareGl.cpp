// Whether a Linux machine has a GPU, from its device nodes.
#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/platform/sdl/GpuProbe.h"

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

}  // namespace engine
