#pragma once

#include <memory>
#include <string>

#include "engine/core/Geometry.h"
#include "engine/platform/SdlHandles.h"
#include "engine/platform/SdlRenderBackend.h"

namespace engine {

class View;

struct DisplayConfig {
    bool headless = false;
    // A window's size in logical (window) pixels; a headless target's size in frame pixels.
    int width = 360, height = 640;
    std::string title = "Ovivolley";
    // Headless only: skip the accelerated renderer, as on a machine without GL.
    bool forceSoftware = false;
};

// Where frames go: a resizable HiDPI window with the accelerated renderer, or, headless, SDL's
// offscreen video driver with the same renderer — or SDL's software renderer on a surface when no
// GL is there. Owns the SDL objects and the backend drawing into them.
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

private:
    Display() = default;
    bool openWindow(const DisplayConfig& config);
    bool openOffscreenAccelerated(const DisplayConfig& config);
    bool openSoftwareSurface(const DisplayConfig& config);
    void finish(const View& view);

    bool _videoStarted = false;
    bool _headless = false;
    bool _accelerated = false;
    std::string _rendererName;
    sdl::WindowPtr _window;
    sdl::SurfacePtr _surface;
    sdl::RendererPtr _renderer;
    std::unique_ptr<SdlRenderBackend> _backend;  // declared last: destroyed before the renderer
};

}  // namespace engine
