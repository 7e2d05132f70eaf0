#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include <SDL2/SDL.h>

#include "engine/platform/sdl/Display.h"
#include "engine/platform/FixedStep.h"
#include "engine/platform/sdl/InputMapper.h"

namespace engine {

// A key as the window reports it: SDL's name for the key ("Escape", "Space", "Left", "F11"...).
struct KeyInput {
    std::string name;
    bool down = true;
    bool repeat = false;  // the system's auto-repeat while it is held
    bool alt = false;     // an Alt key is held with it
};

struct AppConfig {
    // Headless: no window, SDL's offscreen and dummy-audio drivers, simulated clock, one logic
    // frame per runFrame as fast as it goes, pixels only for screenshots.
    bool headless = false;
    // The window in logical pixels (its drawable may have more); headless, the frame in pixels.
    int windowWidth = 360, windowHeight = 640;
    std::string title = "Ovivolley";
    bool audio = true;
    RendererChoice renderer = RendererChoice::AUTO;
    // Told when the program goes to the background (true) and comes back (false).
    std::function<void(bool background)> onBackgroundChanged;
    // Told of every key pressed or let go in the window.
    std::function<void(const KeyInput&)> onKey;
};

// The SDL host of the director: a portrait window (or a headless target), input as touches,
// fixed 60 Hz logic frames drawn once per batch, background and quit handling, screenshots.
class Application {
public:
    Application();
    ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // Opens the display, attaches it to the director's renderer, installs the picture decoder
    // and starts audio (a missing device only logs). False when no display can be made.
    bool init(const AppConfig& config);

    // Window: handles pending events, then runs the logic frames that are due (drawing only the
    // last) or waits for the next one. Headless: one logic frame.
    void runFrame();
    // For a loop the platform paces (a browser's animation frames): handles pending events and
    // runs the logic frames that are due, never waiting.
    void runDueFrames();
    // Runs frames until quit() or the window closes, or until `perFrame` (called after each
    // frame) returns false. Returns the exit status.
    int run(std::function<bool()> perFrame = {});
    void quit() { _quitting = true; }
    bool isQuitting() const { return _quitting; }
    bool isInBackground() const { return _background; }
    // While held, the program stays in the background whatever its window does, as when hidden:
    // a page's own cover over the game (a phone held sideways). Let go, it comes back once the
    // window is shown too.
    void holdInBackground(bool held);

    // The next drawn frame is also written to `path` as PNG.
    void requestScreenshot(std::string path);
    // Draws the running scene once more, now, and writes it as PNG. Outside a logic frame: the
    // scene's draw hooks run once more, and a fade in progress is not part of the picture.
    bool takeScreenshotNow(const std::string& path);
    // Writes the frame on screen as it is, drawing nothing (see SdlRenderBackend::saveShownFrame).
    bool saveShownFrame(const std::string& path);

    // One SDL event as the loop handles it (input, resize, background, quit).
    void handleEvent(const SDL_Event& event);

    Display* getDisplay() const { return _display.get(); }
    InputMapper& getInput() { return _input; }

private:
    void updateFrameSize();
    // The window hidden or shown, minimised or restored, or the system's background.
    void setWindowAway(bool away);
    void followBackground();
    void enterBackground();
    void leaveBackground();
    void runLogicFrames(int count);
    void waitForNextFrame();
    void handleQueuedEvents(bool justPumped);
    void handleKey(const SDL_KeyboardEvent& key);
    // Logic frames that real time has made due since the last call.
    int takeDueFrames();
    uint64_t now() const { return SDL_GetPerformanceCounter(); }

    AppConfig _config;
    std::unique_ptr<Display> _display;
    InputMapper _input;
    FixedStep _step;
    uint64_t _lastTick = 0;
    bool _quitting = false;
    bool _background = false;
    bool _windowAway = false;
    bool _heldInBackground = false;
    bool _audioStarted = false;
    bool _switchedClock = false;  // to simulated time, switched back when done
};

}  // namespace engine
