#include "engine/platform/sdl/WindowManager.h"

namespace engine {

// The browser shows the canvas fullscreen itself.
bool canShowFullscreen(SDL_Window*) {
    return true;
}

}  // namespace engine
