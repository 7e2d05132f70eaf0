/*
 * Opens the render target by trying the preferred path and falling back: a GPU window, then a
 * software one, or headless, an offscreen GPU renderer, then a plain surface. Each path leaves its
 * SDL objects in the members, and finish then builds the backend from whichever were made. A
 * failed attempt that has a fallback must clean up after itself, while a final failure leaves that
 * to the destructor. The video subsystem is released only if this display started it.
 */
#include "engine/platform/sdl/Display.h"

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Log.h"
#include "engine/platform/sdl/GpuProbe.h"
#include "engine/platform/sdl/WindowManager.h"

namespace engine {

std::unique_ptr<Display> Display::open(const DisplayConfig& config, const View& view) {
    std::unique_ptr<Display> display(new Display());
    display->_headless = config.headless;
    // The hardware probe runs only for AUTO; an explicit GPU choice is tried whatever the machine
    // seems to have.
    const bool gpu = config.renderer == RendererChoice::GPU ||
                     (config.renderer == RendererChoice::AUTO && mayHaveHardwareGl());
    bool opened = false;
    if (!config.headless) {
        opened = display->openWindow(config, gpu);
    } else {
        // The surface is tried even when the GPU was asked for explicitly, so GPU is a preference
        // and not a demand.
        opened = (gpu && display->openOffscreenAccelerated(config)) || display->openSoftwareSurface(config);
    }
    if (!opened) return nullptr;
    display->finish(view);
    return display;
}

// Users go before what they use: the backend draws through the renderer, and the renderer into the
// window or surface. Video stops last, once no window is left.
Display::~Display() {
    _backend.reset();
    _renderer.reset();
    _window.reset();
    _surface.reset();
    if (_videoStarted) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool Display::openWindow(const DisplayConfig& config, bool gpu) {
    // A headless display earlier in the process forced the offscreen driver; a window wants the real one.
    SDL_ResetHint(SDL_HINT_VIDEODRIVER);
    // The software renderer draws on the window's own buffer, never on a GL texture standing in for it.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        log("display: cannot start video: %s", SDL_GetError());
        return false;
    }
    // Recorded before the driver check, so that the early return below is still matched by a quit
    // in the destructor. SDL counts these starts, and a start while video already runs succeeds
    // without changing the driver, which is why the driver is checked afterwards.
    _videoStarted = true;
    // SDL runs one video driver at a time: while a headless display lives, no window can open.
    if (const char* driver = SDL_GetCurrentVideoDriver(); driver && std::string_view(driver) == "offscreen") {
        log("display: video already runs offscreen, cannot open a window");
        return false;
    }
    if (gpu && openGpuWindow(config)) return true;
    return openSoftwareWindow(config);
}

bool Display::openGpuWindow(const DisplayConfig& config) {
    _window.reset(SDL_CreateWindow(config.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, config.width,
                                   config.height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_OPENGL));
    if (_window) {
        _renderer.reset(SDL_CreateRenderer(_window.get(), -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC));
    }
    // Covers a failed window as well, since no renderer is attempted without one. The error is
    // logged before closing, as later SDL calls could replace it.
    if (!_renderer) {
        log("display: no GPU renderer for a %d x %d window (%s); drawing in software", config.width, config.height,
            SDL_GetError());
        closeWindow();
        return false;
    }
    // Has to come before the closeWindow below, which could already unload the libraries.
    keepGlLibrariesLoaded();
    // A GL that rasterises on the CPU costs several times what drawing without it does.
    if (const std::string_view name = currentGlRenderer(); config.renderer == RendererChoice::AUTO && isSoftwareGlRenderer(name)) {
        log("display: the only GL here is a software one (%.*s); drawing in software", static_cast<int>(name.size()),
            name.data());
        closeWindow();
        return false;
    }
    _presentMode = PresentMode::RENDERER;
    return true;
}

// Makes a fresh window without the OpenGL flag instead of reusing the GPU attempt's. On failure
// the members stay as they are, because open then drops the whole display.
bool Display::openSoftwareWindow(const DisplayConfig& config) {
    _window.reset(SDL_CreateWindow(config.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, config.width,
                                   config.height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI));
    if (!_window) {
        log("display: cannot open a %d x %d window: %s", config.width, config.height, SDL_GetError());
        return false;
    }
    _renderer.reset(SDL_CreateRenderer(_window.get(), -1, SDL_RENDERER_SOFTWARE));
    if (!_renderer) {
        log("display: no renderer for the window: %s", SDL_GetError());
        return false;
    }
    _presentMode = PresentMode::WINDOW_SURFACE;
    return true;
}

void Display::closeWindow() {
    _renderer.reset();
    _window.reset();
}

// Logs nothing on failure, since the software surface is tried next.
bool Display::openOffscreenAccelerated(const DisplayConfig& config) {
    // Must be set before video starts; it overrides SDL_VIDEODRIVER on purpose.
    SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
    _videoStarted = true;
    _window.reset(SDL_CreateWindow("offscreen", 0, 0, config.width, config.height, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN));
    if (_window) _renderer.reset(SDL_CreateRenderer(_window.get(), -1, SDL_RENDERER_ACCELERATED));
    if (_renderer) {
        keepGlLibrariesLoaded();
        return true;
    }
    // Undoes the attempt completely. Clearing the flag keeps the destructor from quitting video a
    // second time, and the surface path that follows needs no video subsystem at all.
    _renderer.reset();
    _window.reset();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    _videoStarted = false;
    return false;
}

bool Display::openSoftwareSurface(const DisplayConfig& config) {
    _surface.reset(SDL_CreateRGBSurfaceWithFormat(0, config.width, config.height, 32, SDL_PIXELFORMAT_ARGB8888));
    if (_surface) _renderer.reset(SDL_CreateSoftwareRenderer(_surface.get()));
    // The renderer is also null when the surface could not be made, so one check serves both
    // steps.
    if (!_renderer) {
        log("display: cannot make a %d x %d offscreen surface: %s", config.width, config.height, SDL_GetError());
        return false;
    }
    return true;
}

// Runs once a renderer exists. Name and acceleration are read from the renderer SDL really made,
// so after a fallback they describe the software one and not the configured choice.
void Display::finish(const View& view) {
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(_renderer.get(), &info);
    _rendererName = info.name ? info.name : "";
    _accelerated = (info.flags & SDL_RENDERER_ACCELERATED) != 0;
    _backend = std::make_unique<SdlRenderBackend>(_renderer.get(), view, _headless ? PresentMode::NONE : _presentMode,
                                                  _window.get(), _surface.get());
    // A headless target draws only the frames that are captured.
    _backend->setDrawing(!_headless);
    // The offscreen GPU path has a hidden window too, so having a window is not enough reason to
    // present.
    _backend->setPresenting(_window && !_headless);
}

Size Display::getDrawableSize() const {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(_renderer.get(), &w, &h);
    return {static_cast<float>(w), static_cast<float>(h)};
}

Size Display::getWindowSize() const {
    // Without a window, logical and frame pixels are the same thing.
    if (!_window) return getDrawableSize();
    int w = 0, h = 0;
    SDL_GetWindowSize(_window.get(), &w, &h);
    return {static_cast<float>(w), static_cast<float>(h)};
}

bool Display::setFullscreen(bool fullscreen) {
    if (!_window || _headless) return false;
    // Asked only on the way in; leaving fullscreen is always attempted.
    if (fullscreen && !canShowFullscreen(_window.get())) {
        log("display: no window manager runs to show the window fullscreen; it stays a window");
        return false;
    }
    if (SDL_SetWindowFullscreen(_window.get(), fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        log("cannot %s fullscreen: %s", fullscreen ? "enter" : "leave", SDL_GetError());
        return false;
    }
    return true;
}

bool Display::isFullscreen() const {
    // SDL's desktop fullscreen flag contains the plain fullscreen bit, so this test is true for
    // either kind.
    return _window && (SDL_GetWindowFlags(_window.get()) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
}

}  // namespace engine
