/*
 * Carries out parsed script commands one after another, driving the game through its host. Touches
 * and keys are handed over and then followed by one frame; waits run frames alone, and the
 * remaining commands act between frames. Each command yields an Outcome, and anything but FINISHED
 * ends the run: QUIT for the script's own end, STOPPED when the host will run no more frames,
 * FAILED with the reason kept in _error. The _away flag, set by the background and foreground
 * commands, carries over from one command to the next.
 */
#include "desktop/driver/ScriptRunner.h"

#include <algorithm>

#include "desktop/driver/TouchMapping.h"
#include "engine/director/Director.h"
#include "engine/platform/sdl/Application.h"
#include "game/host/NativeCall.h"

namespace driver {

using Phase = engine::EventTouch::Phase;
using Kind = ScriptCommand::Kind;

ScriptRunner::ScriptRunner(std::vector<ScriptCommand> commands, std::string scriptName, ScriptHost& host,
                           StateDump& dump)
    : _commands(std::move(commands)), _scriptName(std::move(scriptName)), _host(host), _dump(dump) {}

ScriptRunner::Outcome ScriptRunner::run() {
    for (const ScriptCommand& command : _commands) {
        const Outcome outcome = runCommand(command);
        if (outcome != Outcome::FINISHED) return outcome;
    }
    return Outcome::FINISHED;
}

// False as soon as the host refuses a frame, which callers pass up as STOPPED. A count of 0 runs
// nothing and is true.
bool ScriptRunner::runFrames(long count) {
    for (long i = 0; i < count; ++i) {
        if (!_host.runFrame()) return false;
    }
    return true;
}

bool ScriptRunner::touch(Phase phase, double x, double y) {
    engine::Director& director = *engine::Director::getInstance();
    const engine::Vec2 design{static_cast<float>(x), static_cast<float>(y)};
    // Queued before the frame runs, so that the frame can pick it up. Script coordinates are
    // design units and have to be converted to frame pixels for the current view.
    director.queueTouch(phase, SCRIPT_FINGER, designToFramePixel(director.getView(), design));
    return runFrames(1);
}

bool ScriptRunner::drag(const ScriptCommand& command) {
    if (!touch(Phase::BEGAN, command.x1, command.y1)) return false;
    // At least one step, so a drag of 0 seconds still moves and the division below is never by
    // zero.
    const long steps = std::max(1L, command.frames);
    for (long i = 1; i <= steps; ++i) {
        // `i` starts at 1 and ends at `steps`, so the last move lands on the end point. From x 0
        // to 100 in 4 steps the moves are at 25, 50, 75 and 100; with the press and the release
        // the drag takes 6 frames.
        const double t = static_cast<double>(i) / static_cast<double>(steps);
        if (!touch(Phase::MOVED, command.x1 + (command.x2 - command.x1) * t,
                   command.y1 + (command.y2 - command.y1) * t)) {
            return false;
        }
    }
    return touch(Phase::ENDED, command.x2, command.y2);
}

bool ScriptRunner::key(const ScriptCommand& command, bool down) {
    engine::KeyInput input;
    input.name = command.key;
    input.down = down;
    input.alt = command.alt;
    _host.pressKey(input);
    return runFrames(1);
}

// Returns FAILED so that a case can report and leave in one statement; the message has the same
// NAME:LINE: head as the parser's errors.
ScriptRunner::Outcome ScriptRunner::fail(const ScriptCommand& command, const std::string& why) {
    _error = _scriptName + ":" + std::to_string(command.line) + ": " + why;
    return Outcome::FAILED;
}

ScriptRunner::Outcome ScriptRunner::runCommand(const ScriptCommand& command) {
    // Turns false only when the host stops running frames; commands that fail return through
    // fail() instead.
    bool running = true;
    switch (command.kind) {
        case Kind::WAIT:
        case Kind::FRAMES:
            // In the background a wait ends at once without running a frame. Touch and key
            // commands do not look at _away and still run theirs.
            if (!_away) running = runFrames(command.frames);
            break;
        case Kind::BACKGROUND:
        case Kind::FOREGROUND:
            _away = command.kind == Kind::BACKGROUND;
            _host.sendToBackground(_away);
            break;
        case Kind::TAP:
            // The press and the release each get a frame. If the host stops during the first, the
            // release is not sent.
            running =
                touch(Phase::BEGAN, command.x1, command.y1) && touch(Phase::ENDED, command.x1, command.y1);
            break;
        case Kind::DOWN:
            running = touch(Phase::BEGAN, command.x1, command.y1);
            break;
        case Kind::MOVE:
            running = touch(Phase::MOVED, command.x1, command.y1);
            break;
        case Kind::UP:
            running = touch(Phase::ENDED, command.x1, command.y1);
            break;
        case Kind::DRAG:
            running = drag(command);
            break;
        case Kind::KEY:
            // Press and release take one frame each, as a tap does.
            running = key(command, true) && key(command, false);
            break;
        case Kind::KEY_DOWN:
            running = key(command, true);
            break;
        case Kind::KEY_UP:
            running = key(command, false);
            break;
        case Kind::EVENT:
            // Chooses the call with or without a payload. No frame runs here, so a script that
            // wants one after the event must ask for it.
            if (command.payload) {
                NativeCall::SendBroadCastGameEvent(command.eventId, command.payload->c_str());
            } else {
                NativeCall::SendBroadCastGameEvent(command.eventId);
            }
            break;
        case Kind::SCREENSHOT:
            if (!_host.screenshot(command.file))
                return fail(command, "cannot write the screenshot '" + command.file + "'");
            break;
        case Kind::SHOWN:
            if (!_host.shownFrame(command.file))
                return fail(command, "cannot read the frame shown into '" + command.file + "'");
            break;
        case Kind::DUMP: {
            std::string error;
            // The state is taken at this point, between two frames, and `error` becomes the
            // command's message when writing fails.
            if (!StateDump::write(command.file, _dump.take(*engine::Director::getInstance()), error)) {
                return fail(command, error);
            }
            break;
        }
        case Kind::AUTOPLAY:
            _host.setAutoplay(command.on);
            break;
        case Kind::QUIT:
            return Outcome::QUIT;
    }
    return running ? Outcome::FINISHED : Outcome::STOPPED;
}

}  // namespace driver
