#pragma once

#include <optional>
#include <string>
#include <vector>

namespace driver {

// One line of a script, checked and with its values converted.
struct ScriptCommand {
    enum class Kind {
        WAIT,
        FRAMES,
        TAP,
        DOWN,
        MOVE,
        UP,
        DRAG,
        EVENT,
        KEY,
        KEY_DOWN,
        KEY_UP,
        BACKGROUND,
        FOREGROUND,
        SCREENSHOT,
        SHOWN,
        DUMP,
        AUTOPLAY,
        QUIT
    };

    Kind kind = Kind::QUIT;
    int line = 0;           // 1-based, for messages
    long frames = 0;        // WAIT (seconds × 60, rounded), FRAMES, DRAG (the move's frames)
    double x1 = 0, y1 = 0;  // touch point; DRAG's start
    double x2 = 0, y2 = 0;  // DRAG's end
    int eventId = 0;
    std::optional<std::string> payload;  // EVENT: the rest of the line, when there is one
    std::string file;                    // SCREENSHOT, SHOWN, DUMP
    bool on = false;                     // AUTOPLAY: on or off
    std::string key;                     // KEY, KEY_DOWN, KEY_UP: SDL's name of the key
    bool alt = false;                    // ... held with Alt
};

struct ScriptParseResult {
    std::vector<ScriptCommand> commands;
    std::string error;  // "NAME:LINE: why: 'the line'", empty when every line is good
    bool ok() const { return error.empty(); }
};

// Checks every line before any runs; the first bad one is the error. `name` heads messages.
ScriptParseResult parseScript(const std::string& text, const std::string& name);
// The same from a file; an unreadable file is the error.
ScriptParseResult loadScript(const std::string& path);

// Logic frames for a span of seconds at 60 per second, rounded to the nearest.
long framesForSeconds(double seconds);

}  // namespace driver
