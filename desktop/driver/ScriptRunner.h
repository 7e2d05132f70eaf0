#pragma once

#include <string>
#include <vector>

#include "desktop/driver/ScriptParser.h"
#include "desktop/driver/StateDump.h"
#include "engine/event/Event.h"

namespace engine {
struct KeyInput;
}

namespace driver {

// What a script drives: the logic frames and the pictures of the program it runs in.
class ScriptHost {
public:
    virtual ~ScriptHost() = default;
    // Runs one more logic frame; false when the program must stop (frame limit, window closed).
    virtual bool runFrame() = 0;
    virtual bool screenshot(const std::string& path) = 0;
    // The frame on screen as it was last drawn, not drawn again.
    virtual bool shownFrame(const std::string& path) = 0;
    // Hands the play to the `--autoplay` bot or takes it back.
    virtual void setAutoplay(bool on) = 0;
    // A key pressed or let go, as the window would report it.
    virtual void pressKey(const engine::KeyInput& key) = 0;
    // The window minimised (true) or restored, as the window system would report it.
    virtual void sendToBackground(bool away) = 0;
};

// Runs a parsed script's commands in order. Touches go in through the director as a finger
// would: each touch phase gets a logic frame of its own so none are merged. Between `background`
// and `foreground`, `wait` and `frames` run no logic frame: a program away runs none.
class ScriptRunner {
public:
    enum class Outcome {
        FINISHED,  // every line ran
        QUIT,      // a quit line
        STOPPED,   // the host stopped (frame limit or window closed) before the end
        FAILED,    // a screenshot or dump could not be written; see error()
    };

    ScriptRunner(std::vector<ScriptCommand> commands, std::string scriptName, ScriptHost& host,
                 StateDump& dump);
    Outcome run();
    const std::string& error() const { return _error; }

    // The finger script touches use: the mouse's, so a script touches as a player clicks.
    static constexpr int SCRIPT_FINGER = 0;

private:
    // False when the host stopped.
    bool runFrames(long count);
    bool touch(engine::EventTouch::Phase phase, double x, double y);
    bool drag(const ScriptCommand& command);
    bool key(const ScriptCommand& command, bool down);
    Outcome runCommand(const ScriptCommand& command);
    Outcome fail(const ScriptCommand& command, const std::string& why);

    std::vector<ScriptCommand> _commands;
    std::string _scriptName;
    ScriptHost& _host;
    StateDump& _dump;
    std::string _error;
    bool _away = false;
};

}  // namespace driver
