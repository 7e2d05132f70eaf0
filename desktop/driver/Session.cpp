#include "desktop/driver/Session.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "desktop/driver/ProcessClock.h"
#include "desktop/driver/ProcessMemory.h"
#include "desktop/driver/ReplayCheck.h"
#include "desktop/driver/SceneStarters.h"
#include "desktop/driver/ScriptRunner.h"
#include "desktop/driver/StateDump.h"
#include "engine/core/Log.h"
#include "engine/core/PrintableText.h"
#include "engine/director/Director.h"
#include "engine/network/HttpClient.h"
#include "engine/platform/sdl/SdlRenderBackend.h"
#include "engine/platform/sdl/WindowIcon.h"
#include "engine/resource/FileUtils.h"
#include "engine/resource/SettingsStore.h"
#include "engine/scene/Scene.h"
#include "game/popups/HowToPlaySeen.h"

namespace driver {
namespace {

// The window's frame when --screen does not give one: a phone in portrait.
constexpr int kDefaultWidth = 360, kDefaultHeight = 640;
// A large device frame is shown smaller in a window, aspect kept, so it fits a desktop screen.
constexpr int kMaxWindowHeight = 960;

class SessionScriptHost : public ScriptHost {
public:
    SessionScriptHost(std::function<bool()> frame, std::function<void(bool)> autoplay,
                      std::function<void(const engine::KeyInput&)> key, engine::Application& app)
        : _frame(std::move(frame)), _autoplay(std::move(autoplay)), _key(std::move(key)), _app(app) {}
    bool runFrame() override { return _frame(); }
    bool screenshot(const std::string& path) override { return _app.takeScreenshotNow(path); }
    bool shownFrame(const std::string& path) override { return _app.saveShownFrame(path); }
    void setAutoplay(bool on) override { _autoplay(on); }
    void pressKey(const engine::KeyInput& key) override { _key(key); }
    // Through the window's own event entry, as SDL reports a minimised and a restored window.
    void sendToBackground(bool away) override {
        SDL_Event event{};
        event.type = SDL_WINDOWEVENT;
        event.window.event = away ? SDL_WINDOWEVENT_MINIMIZED : SDL_WINDOWEVENT_RESTORED;
        _app.handleEvent(event);
    }

private:
    std::function<bool()> _frame;
    std::function<void(bool)> _autoplay;
    std::function<void(const engine::KeyInput&)> _key;
    engine::Application& _app;
};

engine::Director& director() {
    return *engine::Director::getInstance();
}

// A headless replay runs frames far faster than real time, so a web answer would land at a frame
// that depends on the machine's speed. Waiting (in real time; the simulated clock stands still)
// until every request sent has its answer queued makes it arrive at the same frame in every run.
// The client's own time-outs bound the wait, so even a peer that never answers ends in a failure
// delivered at a fixed frame.
void waitForWebAnswers() {
    engine::HttpClient& client = *engine::HttpClient::getInstance();
    const long limitMs = (client.getTimeoutForConnect() + client.getTimeoutForRead()) * 1000L + 1000L;
    client.waitForResponses(limitMs);
}

}  // namespace

Session::Session(LaunchPlan plan) : _plan(std::move(plan)), _delegate(_plan.resourceRoot) {}

Session::~Session() {
    _keys.reset();
    // Scenes go before the display whose textures they hold, and the web service once no scene
    // can send it anything.
    director().reset();
    _service.reset();
    _app.reset();
}

engine::AppConfig Session::appConfig() {
    const Options& options = _plan.options;
    engine::AppConfig config;
    config.headless = options.headless;
    config.windowWidth = options.screenWidth.value_or(kDefaultWidth);
    config.windowHeight = options.screenHeight.value_or(kDefaultHeight);
    if (!options.headless) {
        const int shrink = (config.windowHeight + kMaxWindowHeight - 1) / kMaxWindowHeight;
        config.windowWidth = std::max(1, config.windowWidth / shrink);
        config.windowHeight = std::max(1, config.windowHeight / shrink);
    }
    config.renderer = options.renderer == "gpu"        ? engine::RendererChoice::GPU
                      : options.renderer == "software" ? engine::RendererChoice::SOFTWARE
                                                       : engine::RendererChoice::AUTO;
    config.onKey = [this](const engine::KeyInput& key) { pressKey(key); };
    config.onBackgroundChanged = [this](bool background) {
        if (background) {
            _delegate.applicationDidEnterBackground();
        } else {
            _delegate.applicationWillEnterForeground();
        }
    };
    return config;
}

bool Session::open() {
    // Before anything can open the settings store or write a file.
    engine::FileUtils::shared().setWritablePath(_plan.dirs.dataDir);
    _app = std::make_unique<engine::Application>();
    if (!_app->init(appConfig())) {
        const char* driverName = std::getenv("SDL_VIDEODRIVER");
        std::fprintf(stderr, "ovivolley: cannot open a %s (SDL_VIDEODRIVER=%s)\n",
                     _plan.options.headless ? "headless display" : "window",
                     driverName ? engine::printable(driverName).c_str() : "unset");
        return false;
    }
    if (!_plan.options.headless)
        engine::setWindowIcon(_app->getDisplay()->window(), _plan.resourceRoot + "/icons/ovivolley-128.png");
    const char* timing = std::getenv("OVIVOLLEY_TIMING");
    _timing = timing && std::string(timing) == "1";
    if (_timing && !_plan.options.headless) std::fprintf(stderr, "timing: window open after %ld ms\n", millisecondsSinceStart());
    return true;
}

void Session::reportFirstFrameShown() {
    if (!_timing || _firstFrameReported || _plan.options.headless) return;
    if (_app->getDisplay()->backend().getStats().presentedFrames == 0) return;
    _firstFrameReported = true;
    std::fprintf(stderr, "timing: first frame shown after %ld ms\n", millisecondsSinceStart());
}

void Session::launch() {
    const Options& options = _plan.options;
    _delegate.initGLContextAttrs();
    if (options.screenWidth) {
        _delegate.setLaunchFrameSize(
            {static_cast<float>(*options.screenWidth), static_cast<float>(*options.screenHeight)});
    }
    if (!options.start.empty()) {
        const std::string what = options.start;
        _delegate.setFirstSceneFactory([what] { return SceneStarters::shared().create(what); });
    }
    // Play starts at once, as in a run made before the guides existed.
    if (options.skipGuide) HowToPlaySeen::countAllAsSeen(engine::SettingsStore::shared());
    if (_plan.replay) startReplay();
    if (!options.recordFile.empty()) startRecordFile();
    AppDelegate::setSeedOverride(options.seed);
    // Whatever draws random numbers before a play scene repeats too.
    if (options.seed) srand48(*options.seed);
    setAutoplay(options.autoplay);
    startKeyboard();
    _firstFrame = director().getTotalFrames();
    // A window shows its first picture while the embedded service starts; a replay keeps its
    // frames exact by having the service from the start.
    _service = std::make_unique<ServiceConnection>(options, _plan.dirs.dataDir, !options.headless);
    _delegate.applicationDidFinishLaunching();
}

void Session::startKeyboard() {
    desktop::KeyBindings bindings;
    for (const std::string& warning : bindings.apply(_plan.keyBindings))
        engine::log("%s", (_plan.dirs.configFile + ": " + warning).c_str());
    _keys = std::make_unique<desktop::KeyboardPlay>(std::move(bindings), [this] { toggleFullscreen(); });
    if (_plan.options.fullscreen) toggleFullscreen();
}

void Session::toggleFullscreen() {
    engine::Display* display = _app->getDisplay();
    if (!display->window() || display->isHeadless()) {
        engine::logAt(engine::LogLevel::INFO, "no window to show fullscreen");
        return;
    }
    display->setFullscreen(!display->isFullscreen());
}

void Session::pressKey(const engine::KeyInput& key) {
    if (_keys) _keys->onKey(key);
}

bool Session::frameLimitReached() const {
    const std::optional<long> limit = _plan.options.frames;
    return limit && director().getTotalFrames() - _firstFrame >= static_cast<uint64_t>(*limit);
}

bool Session::gameLimitReached() const {
    const std::optional<long> limit = _plan.options.games;
    return limit && _bot && _bot->gamesEnded() >= *limit;
}

bool Session::runOneFrame() {
    if (frameLimitReached() || gameLimitReached() || _app->isQuitting()) return false;
    if (_replayEnd && _plan.options.verify) return false;
    const uint64_t before = director().getTotalFrames();
    if (_botLeaving && !_bot->isPressing()) {
        _bot.reset();
        _botLeaving = false;
    }
    if (_bot) _bot->beforeFrame();
    if (_plan.options.headless) waitForWebAnswers();
    // A window runs frames as real time makes them due; wait for the next one.
    while (director().getTotalFrames() == before && !_app->isQuitting()) _app->runFrame();
    reportFirstFrameShown();
    if (_bot && !_bot->afterFrame()) {
        std::fprintf(stderr, "ovivolley: frame %llu: play field invariant broken: %s\n",
                     static_cast<unsigned long long>(director().getTotalFrames()), _bot->failure().c_str());
        _botFailed = true;
        return false;
    }
    return !_app->isQuitting();
}

int Session::runScript() {
    StateDump dump(_plan.options.tree);
    SessionScriptHost host([this] { return runOneFrame(); }, [this](bool on) { setAutoplay(on); },
                           [this](const engine::KeyInput& key) { pressKey(key); }, *_app);
    ScriptRunner runner(_plan.script, _plan.options.scriptFile, host, dump);
    switch (runner.run()) {
        case ScriptRunner::Outcome::FAILED:
            std::fprintf(stderr, "ovivolley: %s\n", engine::printable(runner.error()).c_str());
            return EXIT_RUN_FAILED;
        case ScriptRunner::Outcome::QUIT:
        case ScriptRunner::Outcome::STOPPED:
            return _botFailed ? EXIT_RUN_FAILED : EXIT_DONE;
        case ScriptRunner::Outcome::FINISHED:
            break;
    }
    return _plan.options.headless ? EXIT_DONE : keepPlaying();
}

void Session::setAutoplay(bool on) {
    _botLeaving = !on && _bot;
    if (on && !_bot) {
        const Options& options = _plan.options;
        _bot = std::make_unique<BotDriver>(BotPlan{options.botFrames.value_or(0), options.games.has_value()});
        if (options.games) _bot->setOnGameEnded([this](const EndedGame& game) { onGameEnded(game); });
    }
}

// One line per game of a `--games` run, for the soak: memory that grows game after game is a leak.
// Each next game gets the next seed, so the run repeats exactly yet no two games are the same.
void Session::onGameEnded(const EndedGame& game) {
    if (_plan.options.seed) AppDelegate::setSeedOverride(*_plan.options.seed + game.number);
    std::printf("game %ld ended: %s:%d after %llu frames, resident %ld KiB, peak %ld KiB\n", game.number,
                game.mode.c_str(), game.skill, static_cast<unsigned long long>(game.frames), residentKiB(),
                peakResidentKiB());
    std::fflush(stdout);
}

int Session::keepPlaying() {
    while (runOneFrame()) {
    }
    return _botFailed ? EXIT_RUN_FAILED : EXIT_DONE;
}

void Session::startReplay() {
    // The play scene comes in over a blank one, as the live game's came in over the menu.
    _delegate.setFirstSceneFactory([] { return engine::Scene::create(); });
    replay::Recorder::shared().startPlayback(*_plan.replay, [this](const replay::PlaybackEnd& end) {
        _replayEnd = end;
        if (!_plan.options.verify)
            std::fprintf(stderr, "ovivolley: the replay ended: %s\n",
                         verdictLine(verdictOf(*_plan.replay, end)).c_str());
    });
}

int Session::verifyReplay() {
    while (runOneFrame()) {
    }
    const replay::PlaybackEnd end = _replayEnd.value_or(
        replay::PlaybackEnd{"unfinished", "the run stopped before the game ended", false, 0, 0});
    std::printf("%s\n", verdictLine(verdictOf(*_plan.replay, end)).c_str());
    std::fflush(stdout);
    return end.verdict == "accepted" ? EXIT_DONE : EXIT_RUN_FAILED;
}

// Each finished game's replay replaces the file's content whole, so a reader never sees half.
void Session::startRecordFile() {
    const std::string path = _plan.options.recordFile;
    replay::Recorder::shared().setRecordSink([path](const replay::RecordedGame& game) {
        const std::string temporary = path + ".part";
        FILE* file = std::fopen(temporary.c_str(), "wb");
        bool written =
            file && std::fwrite(game.replay.data(), 1, game.replay.size(), file) == game.replay.size();
        if (file) written = std::fclose(file) == 0 && written;
        if (!written || std::rename(temporary.c_str(), path.c_str()) != 0) {
            std::remove(temporary.c_str());
            engine::log("cannot write the replay to %s", engine::printable(path).c_str());
        }
    });
}

int Session::run(const std::function<void()>& afterLaunch) {
    launch();
    if (!_plan.options.headless) runOneFrame();
    _service->awaitStart();
    if (afterLaunch) afterLaunch();
    if (_plan.replay && _plan.options.verify) return verifyReplay();
    if (!_plan.options.scriptFile.empty()) return runScript();
    return keepPlaying();
}

}  // namespace driver
