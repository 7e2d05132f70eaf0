#pragma once

#include <cstdint>
#include <vector>

#include <SDL2/SDL.h>

namespace engine::sdl {

// A surface's pixels as straight RGBA, rows from the top and no padding; false (SDL_GetError says
// why) when SDL cannot convert them.
bool readRgba(SDL_Surface* surface, int& width, int& height, std::vector<uint8_t>& rgba);

}  // namespace engine::sdl
