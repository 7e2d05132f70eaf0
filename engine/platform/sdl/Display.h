#pragma once

#include <memory>
#include <string>

#include "engine/core/Geometry.h"
#include "engine/platform/sdl/SdlHandles.h"
#include "engine/platform/sdl/SdlRenderBackend.h"

namespace engine {

class View;

// Which renderer draws: `AUTO` takes the GPU when there is a hardware one and SDL's software
// renderer otherwise (a software GL would cost far more than drawing without it).
enum class RendererChoice { AUTO, GPU, SOFTWARE };

struct DisplayConfig {
    bool headless = false;
    // A window's size in logical (window) pixels; a headless target's size in frame pixels.
    int width = 360, height = 640;
    std::string title = "Ovivolley";
    RendererChoice renderer = RendererChoice::AUTO;
};

// Where frames go: a resizable HiDPI window, drawn by the GPU (OpenGL) or by SDL's software
// renderer on the window's own buffer; or, headless, SDL's offscreen video driver with the GPU
// renderer, or the software renderer on a surface. Owns the SDL objects and the backend drawing
// into them.
class Display {
public:
    // Null (and one log line) when no target can be made.
    static std::unique_ptr<Display> open(const DisplayConfig& config, const View& view);
    ~Display();
    Display(const Display&) = delete;
    Display& operator=(const Display&) = delete;

    SdlRenderBackend& backend() { return *_backend; }
    SDL_Window* window() const { return _window.get(); }  // null on the software surface
    SDL_Renderer* renderer() const { return _renderer.get(); }
    bool isHeadless() const { return _headless; }
    bool isAccelerated() const { return _accelerated; }
    const std::string& rendererName() const { return _rendererName; }

    // Pixels the renderer draws to (the frame size); the window's logical size may be smaller (HiDPI).
    Size getDrawableSize() const;
    Size getWindowSize() const;
    // Fullscreen at the desktop's resolution, the frame letterboxed in it as in a window; false
    // when there is no window or the window system refuses.
    bool setFullscreen(bool fullscreen);
    bool isFullscreen() const;

private:
    Display() = default;
    bool openWindow(const DisplayConfig& config, bool gpu);
    bool openGpuWindow(const DisplayConfig& config);
    bool openSoftwareWindow(const DisplayConfig& config);
    void closeWindow();
    bool openOffscreenAccelerated(const DisplayConfig& config);
    bool openSoftwareSurface(const DisplayConfig& config);
    void finish(const View& view);

    bool _videoStarted = false;
    bool _headless = false;
    bool _accelerated = false;
    PresentMode _presentMode = PresentMode::NONE;
    std::string _rendererName;
    sdl::WindowPtr _window;
    sdl::SurfacePtr _surface;
    sdl::RendererPtr _renderer;
    std::unique_ptr<SdlRenderBackend> _backend;  // declared last: destroyed before the renderer
};

}  // namespace engine
