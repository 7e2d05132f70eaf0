// In a browser the page's WebGL is whatever the browser chose: hardware where it has any.
#include "engine/platform/sdl/GpuProbe.h"

namespace engine {

bool mayHaveHardwareGl() { return true; }

// WebGL is the browser's own: no library to keep.
void keepGlLibrariesLoaded() {}

}  // namespace engine
