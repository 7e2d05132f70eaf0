/*
 * Drives the director from SDL: events go to the input mapper first and otherwise change quit,
 * background or size state, while elapsed performance-counter ticks become a count of fixed logic
 * frames for the director's main loop. init must succeed before frames can run, since the display
 * it opens carries the backend that the frame and background code switches on and off. Window
 * state and the caller's hold are kept apart and merged into one background flag, which stops
 * drawing, audio and logic frames together. Headless runs skip events and real time and step one
 * logic frame per call.
 */
#include "engine/platform/sdl/Application.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioEngine.h"
#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/director/Director.h"
#include "engine/platform/ImageDecoder.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Scene.h"

namespace engine {

Application::Application() = default;

// The renderer belongs to the director and outlives this object, so it must let go of the backend
// before the display that owns it is destroyed. If another backend has been attached since, that
// one is left alone. Audio and the clock are undone only if init started or switched them.
Application::~Application() {
    Renderer* renderer = Director::getInstance()->getRenderer();
    if (_display && renderer->getBackend() == &_display->backend()) renderer->setBackend(nullptr);
    if (_audioStarted) AudioEngine::shared().end();
    _display.reset();
    if (_switchedClock) Clock::useRealTime();
}

// The audio driver hint has to be set before the audio engine starts, and the frame size before
// the backend is attached. A failed display returns early with _display null, which the frame and
// screenshot methods check for.
bool Application::init(const AppConfig& config) {
    _config = config;
    installImageDecoder();
    if (config.headless) {
        SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
        _switchedClock = !Clock::isSimulated();
        if (_switchedClock) Clock::useSimulatedTime();
    } else {
        // Clears the dummy driver that an earlier headless run in the same process may have
        // forced.
        SDL_ResetHint(SDL_HINT_AUDIODRIVER);
    }
    DisplayConfig display;
    display.headless = config.headless;
    display.width = config.windowWidth;
    display.height = config.windowHeight;
    display.title = config.title;
    display.renderer = config.renderer;
    _display = Display::open(display, Director::getInstance()->getView());
    if (!_display) return false;
    updateFrameSize();
    Director::getInstance()->getRenderer()->setBackend(&_display->backend());
    if (config.audio) _audioStarted = AudioEngine::shared().init();
    // Counting starts here, so the time spent opening the display and audio makes no logic frames
    // due.
    _lastTick = now();
    return true;
}

// Input gets both sizes because events and frame may use different units: a 360 x 640 window can
// have a 720 x 1280 drawable. The view takes only the drawable size.
void Application::updateFrameSize() {
    const Size drawable = _display->getDrawableSize();
    _input.setWindowGeometry(_display->getWindowSize(), drawable);
    Director::getInstance()->getView().setFrameSize(drawable);
}

void Application::handleEvent(const SDL_Event& event) {
    Director& director = *Director::getInstance();
    // An event the mapper takes ends here and never reaches the switch below.
    if (_input.handleEvent(event, director)) return;
    switch (event.type) {
        case SDL_QUIT: quit(); break;
        case SDL_APP_WILLENTERBACKGROUND: setWindowAway(true); break;
        case SDL_APP_DIDENTERFOREGROUND: setWindowAway(false); break;
        case SDL_KEYDOWN:
        case SDL_KEYUP: handleKey(event.key); break;
        case SDL_WINDOWEVENT:
            switch (event.window.event) {
                case SDL_WINDOWEVENT_CLOSE: quit(); break;
                case SDL_WINDOWEVENT_HIDDEN:
                case SDL_WINDOWEVENT_MINIMIZED: setWindowAway(true); break;
                case SDL_WINDOWEVENT_SHOWN:
                case SDL_WINDOWEVENT_RESTORED: setWindowAway(false); break;
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                    updateFrameSize();
                    _display->backend().forceFullFrame();
                    break;
                // The window system lost what the window showed.
                case SDL_WINDOWEVENT_EXPOSED: _display->backend().forceFullFrame(); break;
                case SDL_WINDOWEVENT_FOCUS_LOST: _input.cancelAll(director); break;
                default: break;
            }
            break;
        default: break;
    }
}

void Application::handleKey(const SDL_KeyboardEvent& key) {
    if (!_config.onKey) return;
    KeyInput input;
    input.name = SDL_GetKeyName(key.keysym.sym);
    input.down = key.type == SDL_KEYDOWN;
    input.repeat = key.repeat != 0;
    input.alt = (key.keysym.mod & KMOD_ALT) != 0;
    // SDL gives an empty name for a key it cannot name; such keys are not reported.
    if (!input.name.empty()) _config.onKey(input);
}

void Application::setWindowAway(bool away) {
    _windowAway = away;
    followBackground();
}

void Application::holdInBackground(bool held) {
    _heldInBackground = held;
    followBackground();
}

// Either flag is enough for the background, and both must clear to leave it. A minimised window
// that is also held stays in the background when restored, until the hold ends too.
void Application::followBackground() {
    if (_windowAway || _heldInBackground) {
        enterBackground();
    } else {
        leaveBackground();
    }
}

void Application::enterBackground() {
    // Hiding and minimising can both be reported for one action; the callback and the audio pause
    // still happen once.
    if (_background) return;
    _background = true;
    _display->backend().setDrawing(false);
    if (_audioStarted) AudioEngine::shared().pauseAll();
    if (_config.onBackgroundChanged) _config.onBackgroundChanged(true);
}

void Application::leaveBackground() {
    if (!_background) return;
    _background = false;
    _display->backend().setDrawing(!_display->isHeadless());
    _display->backend().forceFullFrame();
    if (_audioStarted) AudioEngine::shared().resumeAll();
    // The time away is not caught up in logic frames.
    _step.reset();
    _lastTick = now();
    if (_config.onBackgroundChanged) _config.onBackgroundChanged(false);
}

// With a count of 3, frames 0 and 1 run with drawing off and frame 2 with it on. Headless or in
// the background, none of them draws.
void Application::runLogicFrames(int count) {
    Director& director = *Director::getInstance();
    SdlRenderBackend& backend = _display->backend();
    const bool shows = !_display->isHeadless() && !_background;
    for (int i = 0; i < count; ++i) {
        // Every logic frame runs its draw hooks; only the last of a batch reaches the screen.
        backend.setDrawing(shows && i == count - 1);
        director.mainLoop(static_cast<float>(_step.frameSeconds()));
    }
    backend.setDrawing(shows);
}

void Application::waitForNextFrame() {
    // In the background no frame is ever due, so the loop just wakes about ten times a second to
    // look for events. In front, 0.0123 s left becomes a wait of 13 ms, and never less than 1 ms.
    const double seconds = _background ? 0.1 : _step.secondsUntilNextFrame();
    SDL_Event event;
    // Wakes for input at once instead of sleeping through it.
    // Rounded up: a wait that ends just short of the frame would only wake to wait again.
    if (SDL_WaitEventTimeout(&event, std::max(1, static_cast<int>(std::ceil(seconds * 1000))))) handleEvent(event);
}

void Application::handleQueuedEvents(bool justPumped) {
    SDL_Event event;
    if (!justPumped) {
        while (SDL_PollEvent(&event)) handleEvent(event);
        return;
    }
    // Each look for window events is a round trip to the window system: right after a wait has
    // looked, take what it queued without looking again.
    while (SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0) handleEvent(event);
}

// Due frames are counted again after a wait, since the wait may have reached the next one. Events
// are handled before the logic frames so that those see the newest input, and a quit among them
// drops the frames.
void Application::runFrame() {
    if (!_display) return;
    if (_display->isHeadless()) {
        runLogicFrames(1);
        return;
    }
    int due = takeDueFrames();
    const bool waited = due == 0;
    if (waited) {
        waitForNextFrame();
        due = takeDueFrames();
    }
    handleQueuedEvents(waited);
    if (_quitting) return;
    if (due > 0) runLogicFrames(due);
}

void Application::runDueFrames() {
    if (!_display) return;
    handleQueuedEvents(false);
    if (_quitting) return;
    if (const int due = takeDueFrames(); due > 0) runLogicFrames(due);
}

int Application::takeDueFrames() {
    const uint64_t tick = now();
    const double elapsed = static_cast<double>(tick - _lastTick) / static_cast<double>(SDL_GetPerformanceFrequency());
    // The tick moves on even in the background, so time spent there is thrown away and not saved
    // up for the next call.
    _lastTick = tick;
    return _background ? 0 : _step.advance(elapsed);
}

int Application::run(std::function<bool()> perFrame) {
    if (!_display) return 1;
    while (!_quitting) {
        // perFrame is still called after the frame in which a quit arrived; the loop condition is
        // tested only afterwards.
        runFrame();
        if (perFrame && !perFrame()) break;
    }
    return 0;
}

void Application::requestScreenshot(std::string path) {
    if (_display) _display->backend().requestCapture(std::move(path));
}

bool Application::saveShownFrame(const std::string& path) {
    return _display && _display->backend().saveShownFrame(path);
}

bool Application::takeScreenshotNow(const std::string& path) {
    if (!_display) return false;
    Director& director = *Director::getInstance();
    SdlRenderBackend& backend = _display->backend();
    backend.requestCapture(path);
    Renderer& renderer = *director.getRenderer();
    if (Scene* scene = director.getRunningScene()) scene->visit(renderer, AffineTransform::IDENTITY);
    renderer.render();
    // Success needs all three: the request was taken up by this render, it produced a picture, and
    // the file was written.
    return !backend.hasPendingCapture() && backend.getLastCapture() && backend.wasLastCaptureSaved();
}

}  // namespace engine
