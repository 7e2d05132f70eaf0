/*
 * Stateless deleters that let unique_ptr hold SDL objects, so a reset or an early return releases
 * them; a null handle never reaches the SDL call.
 */
#pragma once

#include <memory>

#include <SDL2/SDL.h>

namespace engine::sdl {

// Owning handles for SDL objects: each frees itself with the matching SDL call.
struct WindowDeleter {
    void operator()(SDL_Window* window) const { SDL_DestroyWindow(window); }
};
struct RendererDeleter {
    void operator()(SDL_Renderer* renderer) const { SDL_DestroyRenderer(renderer); }
};
struct SurfaceDeleter {
    void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
};
// SDL frees a renderer's textures along with it, so a texture handle has to be let go before its
// renderer is.
struct TextureDeleter {
    void operator()(SDL_Texture* texture) const { SDL_DestroyTexture(texture); }
};

using WindowPtr = std::unique_ptr<SDL_Window, WindowDeleter>;
using RendererPtr = std::unique_ptr<SDL_Renderer, RendererDeleter>;
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;
using TexturePtr = std::unique_ptr<SDL_Texture, TextureDeleter>;

}  // namespace engine::sdl
