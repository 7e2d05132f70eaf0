#pragma once

#include <optional>
#include <string>

#include "game/replay/Recorder.h"

class AppDelegate;

namespace web {

// Watching a replay in the browser: the page (ovivolley-watch.js) downloaded and checked the
// file and made the device frame the replay's; here it is checked against this build (rules,
// pack, frames) and played as the game's only input. With the page's `verify` the game runs
// as fast as it can, drawing nothing, and the page gets the verifier's verdict line.
class WatchedReplay {
public:
    // The replay the page hands over, or none when no game is watched.
    static std::optional<WatchedReplay> fromPage(const std::string& resourceRoot);

    // Arms the playback before the launch: a blank first scene, which the play scene replaces
    // as the live game's replaced the menu. False (and the page told why) for a refused file.
    bool start(AppDelegate& delegate);
    bool verifying() const { return _verify; }
    bool ended() const { return _ended; }

private:
    WatchedReplay(std::string text, bool verify) : _text(std::move(text)), _verify(verify) {}

    std::string _text;
    std::string _resourceRoot;
    bool _verify = false;
    bool _ended = false;
};

}  // namespace web
