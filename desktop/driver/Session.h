#pragma once

#include <functional>
#include <memory>

#include "desktop/driver/BotDriver.h"
#include "desktop/driver/LaunchPlan.h"
#include "desktop/driver/ServiceConnection.h"
#include "desktop/keys/KeyboardPlay.h"
#include "engine/platform/sdl/Application.h"
#include "game/app/AppDelegate.h"
#include "game/replay/Recorder.h"

namespace driver {

// One run of the program from a checked plan: the display, the application delegate's hooks,
// the script and the loop, headless or in a window.
class Session {
public:
    explicit Session(LaunchPlan plan);
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    // Opens the window or the headless target and points every written file at the data
    // directory; false (with a message) when no display can be made.
    bool open();
    // Launches the game (the first scene), calls `afterLaunch`, then runs the script and the
    // loop. Returns the exit status.
    int run(const std::function<void()>& afterLaunch);

    const LaunchPlan& plan() const { return _plan; }

private:
    engine::AppConfig appConfig();
    void launch();
    // One logic frame; false once the frame limit is reached or the program is quitting.
    bool runOneFrame();
    bool frameLimitReached() const;
    bool gameLimitReached() const;
    void onGameEnded(const EndedGame& game);
    int runScript();
    int keepPlaying();
    // --replay: feeds the recording to the next play scene; --verify: runs it out and judges it.
    void startReplay();
    int verifyReplay();
    void startRecordFile();
    void setAutoplay(bool on);
    void reportFirstFrameShown();
    void startKeyboard();
    void toggleFullscreen();
    void pressKey(const engine::KeyInput& key);

    LaunchPlan _plan;
    AppDelegate _delegate;
    std::unique_ptr<engine::Application> _app;
    std::unique_ptr<ServiceConnection> _service;  // set up at launch, before the first scene
    uint64_t _firstFrame = 0;
    std::unique_ptr<desktop::KeyboardPlay> _keys;  // from launch on
    std::unique_ptr<BotDriver> _bot;  // with --autoplay or a script's `autoplay on`
    bool _botFailed = false;
    bool _botLeaving = false;  // taken off once it has let go of its touch
    bool _timing = false;      // OVIVOLLEY_TIMING=1: start-up times on standard error
    bool _firstFrameReported = false;
    std::optional<replay::PlaybackEnd> _replayEnd;
};

}  // namespace driver
