#pragma once

#include <string_view>

namespace engine {

// Whether this machine may have a hardware GL, judged without loading any GL library (each
// platform knows how: on Linux a software-only machine has no GPU device node, or asks for
// software GL outright).
bool mayHaveHardwareGl();

// SDL unloads the GL libraries with its last GL window; where a driver then loses data it never
// frees (Mesa's), the platform pins them so that reopening is cheap and that data reachable.
void keepGlLibrariesLoaded();

// Whether a GL_RENDERER string names one of Mesa's software rasterisers.
bool isSoftwareGlRenderer(std::string_view glRenderer);

// The GL_RENDERER of the current GL context, empty without one.
std::string_view currentGlRenderer();

}  // namespace engine
