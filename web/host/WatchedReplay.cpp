/*
 * Plays back a replay supplied by the page and returns a verdict on it. fromPage takes the text;
 * start, which works once because it clears that text, checks it and arms the shared recorder. The
 * verdict reaches the page either at once, when the replay is refused, or when playback ends.
 */
#include "web/host/WatchedReplay.h"

#include <emscripten.h>

#include <cstdio>

#include "desktop/driver/ReplayCheck.h"
#include "engine/core/Log.h"
#include "engine/scene/Scene.h"
#include "game/app/AppDelegate.h"
#include "web/host/PageString.h"

namespace web {
namespace {

constexpr const char* kReplayFile = "/watched.replay";  // in memory, never in the saves

// The replay's text; null when the page watches none.
// clang-format off
EM_JS(char*, pageWatchedReplay, (), {
    var watch = Module["watch"];
    if (!watch || typeof watch.replay !== "string") return 0;
    var size = lengthBytesUTF8(watch.replay) + 1;
    var copy = _malloc(size);
    stringToUTF8(watch.replay, copy, size);
    return copy;
});
// clang-format on
// clang-format off
EM_JS(int, pageVerifies, (), { return Module["watch"] && Module["watch"].verify ? 1 : 0; });
// clang-format on
// clang-format off
EM_JS(void, pageWatchEnded, (const char* verdictLine), {
    if (Module["watchEnded"]) Module["watchEnded"](JSON.parse(UTF8ToString(verdictLine)));
});
// clang-format on

bool writeWhole(const char* path, const std::string& text) {
    FILE* file = std::fopen(path, "wb");
    bool written = file && std::fwrite(text.data(), 1, text.size(), file) == text.size();
    // fclose stands first so that the file is closed even after a short write; its result counts
    // because buffered bytes may only be written then.
    if (file) written = std::fclose(file) == 0 && written;
    return written;
}

}  // namespace

std::optional<WatchedReplay> WatchedReplay::fromPage(const std::string& resourceRoot) {
    char* text = pageWatchedReplay();
    // Tested here because takePageString turns null into an empty string, which would look like an
    // empty replay.
    if (!text) return std::nullopt;
    WatchedReplay watched(takePageString(text), pageVerifies() != 0);
    watched._resourceRoot = resourceRoot;
    return watched;
}

bool WatchedReplay::start(AppDelegate& delegate) {
    // The same checks as the desktop's verifier, on the same file form.
    driver::CheckedReplay checked;
    if (writeWhole(kReplayFile, _text)) {
        checked = driver::checkReplayFile(kReplayFile, _resourceRoot, replay::kMaxFrames);
        std::remove(kReplayFile);
    } else {
        checked.refused =
            driver::Verdict{"malformed", "the replay could not be read", -1, -1, std::nullopt, 0};
    }
    _text.clear();
    if (checked.refused) {
        _ended = true;
        engine::log("web: the replay to watch is refused: %s", checked.refused->detail.c_str());
        pageWatchEnded(driver::verdictLine(*checked.refused).c_str());
        return false;
    }
    // The callback outlives `checked`, so it carries its own copy to judge the end against. It
    // also holds `this`: the object must neither move nor be destroyed before playback ends.
    const replay::Replay armed = *checked.replay;
    delegate.setFirstSceneFactory([] { return engine::Scene::create(); });
    replay::Recorder::shared().startPlayback(*checked.replay, [this, armed](const replay::PlaybackEnd& end) {
        _ended = true;
        pageWatchEnded(driver::verdictLine(driver::verdictOf(armed, end)).c_str());
    });
    return true;
}

}  // namespace web
