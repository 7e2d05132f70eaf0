// The browser edition: the same game on SDL for the web. The page (page/ovivolley-page.js) has
// mounted the saves' folder from IndexedDB and written the splash's part of the resource pack
// before this runs, and writes the later parts as they arrive; it calls the exported functions
// below, and holds frames while a save is being written.
#include <emscripten.h>

#include <json/writer.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

#include "desktop/driver/StateDump.h"
#include "desktop/driver/TouchMapping.h"
#include "desktop/host/DataFiles.h"
#include "desktop/host/DesktopHost.h"
#include "desktop/keys/KeyboardPlay.h"
#include "engine/bridge/HostBridge.h"
#include "engine/bridge/RegistryHostBackend.h"
#include "engine/audio/AudioEngine.h"
#include "engine/core/Log.h"
#include "engine/director/Director.h"
#include "engine/director/View.h"
#include "engine/platform/sdl/Application.h"
#include "engine/platform/sdl/Display.h"
#include "engine/platform/sdl/SdlRenderBackend.h"
#include "engine/resource/FileUtils.h"
#include "engine/resource/ResourceParts.h"
#include "game/app/AppDelegate.h"
#include "game/app/GameUtils.h"
#include "game/host/NativeHelper.h"
#include "web/host/BrowserAccount.h"
#include "web/host/BrowserPlayHost.h"
#include "web/host/BrowserSystem.h"
#include "web/host/PageServiceCalls.h"
#include "web/host/WatchedReplay.h"

namespace {

constexpr const char* kResources = "/resources";
constexpr const char* kSaves = "/saves";  // the page keeps it in IndexedDB
constexpr const char* kOutbox = "/saves/outbox";

struct Viewport {
    int width, height;  // device pixels
};

EM_JS(int, viewportCss, (int wantHeight), { return wantHeight ? window.innerHeight : window.innerWidth; });
// Thousandths, as EM_JS returns whole numbers dependably.
EM_JS(int, pixelRatioMilli, (), { return Math.round(1000 * (window.devicePixelRatio || 1)); });
EM_JS(char*, pageOrigin, (), {
    var origin = window.location.origin;
    var size = lengthBytesUTF8(origin) + 1;
    var text = _malloc(size);
    stringToUTF8(origin, text, size);
    return text;
});

// A replay being watched plays in the frame it was recorded in (its pixels, then the CSS size the
// page fitted it to), as the game's geometry follows the frame; 0 when none is watched.
EM_JS(int, watchedFrame, (int which), {
    var watch = Module["watch"];
    return watch ? watch.frame[which] : 0;
});
EM_JS(int, watchedCss, (int which), {
    var watch = Module["watch"];
    return watch ? watch.css[which] : 0;
});
// The host's pieces the page's scripts need: the device id signs in and takes tickets.
EM_JS(void, pageHostReady, (const char* deviceId), {
    var device = UTF8ToString(deviceId);
    if (Module["hostReady"]) Module["hostReady"](device);
});

double devicePixelRatio() { return pixelRatioMilli() / 1000.0; }

// The device frame is the viewport in device pixels, as a phone's screen is in its pixels.
Viewport viewport() {
    if (watchedFrame(0) > 0) return {watchedFrame(0), watchedFrame(1)};
    const double ratio = devicePixelRatio();
    return {static_cast<int>(std::lround(viewportCss(0) * ratio)), static_cast<int>(std::lround(viewportCss(1) * ratio))};
}

// The widest shape the game lays itself out for, width to height: a tablet's 3:4. A wider window
// (a computer's) starts the game on a frame of its height in that shape, shown in its middle with
// the bands beside it; a phone held sideways never starts it (the page waits until it is upright).
constexpr double kWidestFrame = 3.0 / 4.0;

Viewport launchFrame(Viewport frame) {
    if (watchedFrame(0) > 0) return frame;  // as it was recorded
    const int widest = static_cast<int>(std::floor(frame.height * kWidestFrame));
    if (widest > 0 && frame.width > widest) frame.width = widest;
    return frame;
}

Viewport windowCss() {
    if (watchedCss(0) > 0) return {watchedCss(0), watchedCss(1)};
    return {viewportCss(0), viewportCss(1)};
}

struct Game {
    engine::Application app;
    AppDelegate delegate{kResources};
    std::unique_ptr<desktop::DesktopHost> host;
    std::unique_ptr<web::BrowserAccount> account;
    std::unique_ptr<web::BrowserPlayHost> playHost;
    std::optional<web::WatchedReplay> watched;
    std::unique_ptr<desktop::KeyboardPlay> keys;
};

Game* g_game = nullptr;

// The resource parts the page is still downloading, comma-separated ("menu,play"); the page tells
// of each as it arrives. A scene waiting for one, or the player's "Try again", goes to the page.
EM_JS(char*, pagePendingParts, (), {
    var pending = Module["pendingParts"] ? Module["pendingParts"]() : "";
    var size = lengthBytesUTF8(pending) + 1;
    var text = _malloc(size);
    stringToUTF8(pending, text, size);
    return text;
});
EM_JS(void, pagePartWanted, (const char* name), {
    if (Module["partWanted"]) Module["partWanted"](UTF8ToString(name));
});
EM_JS(void, pagePartRetry, (const char* name), {
    if (Module["retryPart"]) Module["retryPart"](UTF8ToString(name));
});

void declarePendingParts() {
    char* pending = pagePendingParts();
    std::string list = pending;
    std::free(pending);
    engine::ResourceParts& parts = engine::ResourceParts::shared();
    for (size_t start = 0; start < list.size();) {
        size_t comma = list.find(',', start);
        if (comma == std::string::npos) comma = list.size();
        if (comma > start) parts.declare(list.substr(start, comma - start));
        start = comma + 1;
    }
    parts.setWaitHandler([](const std::string& name) { pagePartWanted(name.c_str()); });
    parts.setRetryHandler([](const std::string& name) { pagePartRetry(name.c_str()); });
}

// The page holds the game while a change in the saves is not yet in IndexedDB, and for good
// once another tab has taken over.
EM_JS(int, pageHoldsFrames, (), { return Module["holdFrames"] && Module["holdFrames"]() ? 1 : 0; });

// A verified replay runs this many logic frames per animation frame (at most), drawing none:
// about a second of the browser's time for a five-minute game.
constexpr int kVerifyFramesPerCall = 2000;

void runVerifyingFrames() {
    engine::SdlRenderBackend& backend = g_game->app.getDisplay()->backend();
    backend.setDrawing(false);
    engine::Director& director = *engine::Director::getInstance();
    for (int i = 0; i < kVerifyFramesPerCall && !g_game->watched->ended(); ++i)
        director.mainLoop(AppDelegate::ANIMATION_INTERVAL);
    backend.setDrawing(true);
}

void runFrame() {
    if (pageHoldsFrames()) return;
    if (g_game->watched && g_game->watched->verifying() && !g_game->watched->ended()) {
        runVerifyingFrames();
        return;
    }
    g_game->app.runDueFrames();
}

bool start() {
    engine::FileUtils::shared().setWritablePath(std::string(kSaves) + "/");
    declarePendingParts();
    auto game = std::make_unique<Game>();
    const Viewport frame = viewport();
    engine::AppConfig config;
    // The window in CSS pixels, drawn at the device's: SDL makes the canvas that many device pixels.
    const Viewport css = windowCss();
    config.windowWidth = css.width;
    config.windowHeight = css.height;
    // WebGL draws: SDL's software renderer would copy the whole canvas into it at every frame.
    config.renderer = engine::RendererChoice::GPU;
    Game* raw = game.get();
    config.onBackgroundChanged = [raw](bool background) {
        if (background) {
            raw->delegate.applicationDidEnterBackground();
        } else {
            raw->delegate.applicationWillEnterForeground();
        }
    };
    // The desktop's keys, but for fullscreen: the browser owns it (F11), and the page keeps the
    // keys the browser owns from reaching the game (ovivolley-keys.js).
    config.onKey = [raw](const engine::KeyInput& key) {
        if (raw->keys) raw->keys->onKey(key);
    };
    if (!game->app.init(config)) {
        engine::log("web: cannot open the canvas");
        return false;
    }
    char* origin = pageOrigin();
    GameUtils::setApiBaseUrl(origin);  // the service that served the page answers its requests
    std::free(origin);

    desktop::DesktopHostConfig hostConfig;
    hostConfig.dataDir = kSaves;
    game->host = std::make_unique<desktop::DesktopHost>(hostConfig, std::make_unique<web::BrowserSystem>(),
                                                        std::make_unique<web::PageServiceCalls>());
    // The desktop host's methods, but for signing in and the boards, which the page shows.
    game->account = std::make_unique<web::BrowserAccount>(
        desktop::joinPath(kSaves, desktop::DesktopHost::kLeaderboardFile));
    std::unique_ptr<engine::RegistryHostBackend> backend = game->host->createBackend();
    game->account->replaceIn(*backend);
    engine::HostBridge::shared().setBackend(std::move(backend));
    // Asked once now: the recorder writes the id the game holds into each replay, which a
    // ticket must match.
    NativeHelper::getDeviceID();
    game->watched = web::WatchedReplay::fromPage(kResources);
    if (game->watched) {
        game->watched->start(game->delegate);  // a refused one is the page's to tell
    } else {
        game->playHost = std::make_unique<web::BrowserPlayHost>(kOutbox, web::BrowserPlayHost::pageSeed());
        replay::setPlayHost(game->playHost.get());
    }
    pageHostReady(game->host->deviceId().c_str());

    game->keys = std::make_unique<desktop::KeyboardPlay>(desktop::KeyBindings(), nullptr);
    game->delegate.initGLContextAttrs();
    const Viewport launch = launchFrame(frame);
    game->delegate.setLaunchFrameSize({static_cast<float>(launch.width), static_cast<float>(launch.height)});
    game->delegate.applicationDidFinishLaunching();
    game->host->sendStartupInfo();
    g_game = game.release();  // lives as long as the page
    return true;
}

}  // namespace

extern "C" {

// The driver's state dump (with the node tree when asked), as JSON, for the page's tests; the
// pointer stays valid until the next call.
EMSCRIPTEN_KEEPALIVE const char* ovivolley_state_dump(int withTree) {
    static std::string text;
    if (!g_game) return "{}";
    Json::StreamWriterBuilder writer;
    writer["indentation"] = "";
    text = Json::writeString(writer, driver::StateDump(withTree != 0).take(*engine::Director::getInstance()));
    return text.c_str();
}

// Where a point in the view's design units (a dump's world boxes) is on the page, in CSS pixels:
// x, then y, valid until the next call.
EMSCRIPTEN_KEEPALIVE const double* ovivolley_design_to_page(double x, double y) {
    static double point[2];
    const engine::Vec2 frame = driver::designToFramePixel(engine::Director::getInstance()->getView(),
                                                          {static_cast<float>(x), static_cast<float>(y)});
    const double ratio = devicePixelRatio();
    point[0] = frame.x / ratio;
    point[1] = frame.y / ratio;
    return point;
}

// Another tab plays from now on: no frame runs and no sound plays here again.
EMSCRIPTEN_KEEPALIVE void ovivolley_stop() {
    emscripten_cancel_main_loop();
    engine::AudioEngine::shared().end();
}

// The page covers the game (a phone held sideways: ovivolley-upright.js) or uncovers it: the game
// goes to the background behind the cover, as in a hidden tab, and comes back without it.
EMSCRIPTEN_KEEPALIVE void ovivolley_cover(int covered) {
    if (g_game) g_game->app.holdInBackground(covered != 0);
}

// Frames drawn and shown so far, for the page's benchmark.
EMSCRIPTEN_KEEPALIVE double ovivolley_frames_shown() {
    return g_game ? static_cast<double>(g_game->app.getDisplay()->backend().getStats().presentedFrames) : 0;
}

// A resource part's download: fraction received (0…1), arrived (its files are in /resources), or
// failed for now (the page retries on its own; `why` is for the player).
EMSCRIPTEN_KEEPALIVE void ovivolley_part_progress(const char* name, double fraction) {
    engine::ResourceParts::shared().setProgress(name, static_cast<float>(fraction));
}

EMSCRIPTEN_KEEPALIVE void ovivolley_part_arrived(const char* name) {
    engine::ResourceParts::shared().markArrived(name);
}

EMSCRIPTEN_KEEPALIVE void ovivolley_part_failed(const char* name, const char* why) {
    engine::ResourceParts::shared().markFailed(name, why);
}

}  // extern "C"

int main() {
    if (!start()) return 1;
    // The browser calls a frame at each of its animation frames and none while the tab is hidden.
    emscripten_set_main_loop(&runFrame, 0, false);
    return 0;
}
