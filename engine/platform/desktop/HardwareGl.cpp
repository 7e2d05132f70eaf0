// A Linux machine's GL: whether it has a GPU, from its device nodes, and its GL libraries kept.
#include <dlfcn.h>
#include <link.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/sdl/GpuProbe.h"

namespace engine {
namespace {

bool isGlLibrary(const std::string_view name) {
    return name.find("/dri/") != std::string_view::npos || name.find("libEGL") != std::string_view::npos ||
           name.find("libGL") != std::string_view::npos;
}

}  // namespace

// Mesa's driver loses per-process data it never frees when SDL unloads it, and the next display
// would load it all again: whatever GL libraries are loaded now stay.
void keepGlLibrariesLoaded() {
    std::vector<std::string> names;
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* out) {
            if (info->dlpi_name && isGlLibrary(info->dlpi_name)) static_cast<std::vector<std::string>*>(out)->push_back(info->dlpi_name);
            return 0;
        },
        &names);
    for (const std::string& name : names) static_cast<void>(dlopen(name.c_str(), RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE));
}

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
