#pragma once

#include <string>

#include <SDL2/SDL.h>

namespace engine {

// Shows the PNG at `path` as the window's icon. A missing or damaged picture is one warning line
// and the window keeps the system's default icon; a null window is left alone. True when set.
bool setWindowIcon(SDL_Window* window, const std::string& path);

}  // namespace engine
