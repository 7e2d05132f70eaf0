#pragma once

#include <SDL2/SDL.h>

namespace engine {

// Whether the window system would show `window` fullscreen if asked. On X11 that is a window
// manager's job (the EWMH fullscreen state): without one, SDL takes the window for a fullscreen
// one while the screen keeps the old window, which then shows a corner of each frame, or none.
bool canShowFullscreen(SDL_Window* window);

}  // namespace engine
