/*
 * Checks a whole text script and converts it into a list of commands before any of them runs.
 * parseScript splits the text into lines, tokenize cuts each into words, and parseLine finds the
 * first word in kCommands and calls that row's reader. Readers share one convention: they fill the
 * ScriptCommand and return an empty string, or return the reason the line is bad. The first reason
 * ends the parse, and parseScript wraps it with the script's name, the line number and the line
 * itself.
 */
#include "desktop/driver/ScriptParser.h"

#include <cctype>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string_view>

#include "desktop/driver/Options.h"
#include "desktop/keys/KeyBindings.h"
#include "engine/core/PrintableText.h"

namespace driver {
namespace {

constexpr double kMaxSeconds = 24 * 3600;  // a script that waits longer is a typo
// 86400 seconds at 60 frames each make 5184000, the number the message in readFrames spells out;
// change them together.
constexpr long kMaxFrames = static_cast<long>(kMaxSeconds) * 60;
// Applies to both signs, so negative coordinates are accepted down to -1e6.
constexpr double kMaxCoordinate = 1e6;

struct Line {
    std::string text;
    std::vector<std::string> tokens;
    std::vector<size_t> tokenEnds;  // offset just past each token in text
};

// The ends let a reader take the rest of a line as it was written. For `event 7 {"a": 1}` the
// tokens are event, 7, {"a": and 1}, with ends 5, 7, 13 and 16; the text from 7 on is the payload
// with its inner space intact.
Line tokenize(const std::string& text) {
    Line line{text, {}, {}};
    size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
        const size_t start = i;
        while (i < text.size() && text[i] != ' ' && text[i] != '\t') ++i;
        // Trailing blanks bring the loop here with nothing collected; without this test they would
        // add an empty token and upset the argument counts.
        if (i > start) {
            line.tokens.push_back(text.substr(start, i - start));
            line.tokenEnds.push_back(i);
        }
    }
    return line;
}

std::string trimmed(const std::string& text) {
    const size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// Only `text` is lowered, so `suffix` must be given in lower case: "shot.PNG" matches ".png". The
// cast is needed because tolower is undefined for negative char values.
bool endsWithIgnoringCase(const std::string& text, const std::string& suffix) {
    if (text.size() <= suffix.size()) return false;  // a bare ".png" names no file
    for (size_t i = 0; i < suffix.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(text[text.size() - suffix.size() + i])) != suffix[i])
            return false;
    }
    return true;
}

// Each reader fills the command or returns why the line is bad.
using Reader = std::string (*)(const Line&, ScriptCommand&);

// `count` leaves out the command word, which is tokens[0]. The line must have at least one token,
// or the subtraction would wrap; parseScript skips blank lines before they get here.
std::string wantArguments(const Line& line, size_t count, const char* form) {
    if (line.tokens.size() - 1 != count) return std::string("wants '") + form + "'";
    return {};
}

std::string readCoordinate(const std::string& token, double& out) {
    const auto value = parseDecimal(token);
    if (!value || std::fabs(*value) > kMaxCoordinate) return "'" + token + "' is not a coordinate";
    out = *value;
    return {};
}

// The range is tested before the conversion, so framesForSeconds gets a value from 0 to 86400 and
// its result fits a long.
std::string readSeconds(const std::string& token, long& frames) {
    const auto value = parseDecimal(token);
    if (!value || *value < 0 || *value > kMaxSeconds) {
        return "'" + token + "' is not a number of seconds from 0 to 86400";
    }
    frames = framesForSeconds(*value);
    return {};
}

// Serves the four commands with a single touch point; `form` only words the error when the count
// is wrong.
std::string readPoint(const Line& line, ScriptCommand& command, const char* form) {
    if (std::string error = wantArguments(line, 2, form); !error.empty()) return error;
    if (std::string error = readCoordinate(line.tokens[1], command.x1); !error.empty()) return error;
    return readCoordinate(line.tokens[2], command.y1);
}

// The name is a single token, so one with a space, such as "my shot.png", counts as two arguments
// and is refused.
std::string readFile(const Line& line, ScriptCommand& command, const char* form, const char* suffix) {
    if (std::string error = wantArguments(line, 1, form); !error.empty()) return error;
    if (!endsWithIgnoringCase(line.tokens[1], suffix))
        return std::string("wants a file name ending in ") + suffix;
    command.file = line.tokens[1];
    return {};
}

std::string readWait(const Line& line, ScriptCommand& command) {
    if (std::string error = wantArguments(line, 1, "wait SECONDS"); !error.empty()) return error;
    return readSeconds(line.tokens[1], command.frames);
}

std::string readFrames(const Line& line, ScriptCommand& command) {
    if (std::string error = wantArguments(line, 1, "frames N"); !error.empty()) return error;
    const auto frames = parseInteger(line.tokens[1], 0, kMaxFrames);
    if (!frames) return "'" + line.tokens[1] + "' is not a whole number of frames from 0 to 5184000";
    command.frames = *frames;
    return {};
}

std::string readTap(const Line& line, ScriptCommand& command) {
    return readPoint(line, command, "tap X Y");
}
std::string readDown(const Line& line, ScriptCommand& command) {
    return readPoint(line, command, "down X Y");
}
std::string readMove(const Line& line, ScriptCommand& command) {
    return readPoint(line, command, "move X Y");
}
std::string readUp(const Line& line, ScriptCommand& command) {
    return readPoint(line, command, "up X Y");
}

std::string readDrag(const Line& line, ScriptCommand& command) {
    if (std::string error = wantArguments(line, 5, "drag X1 Y1 X2 Y2 SECONDS"); !error.empty()) return error;
    // In the order the numbers stand on the line, so token i + 1 fills coordinate i.
    double* coordinates[] = {&command.x1, &command.y1, &command.x2, &command.y2};
    for (size_t i = 0; i < 4; ++i) {
        if (std::string error = readCoordinate(line.tokens[i + 1], *coordinates[i]); !error.empty())
            return error;
    }
    return readSeconds(line.tokens[5], command.frames);
}

std::string readEvent(const Line& line, ScriptCommand& command) {
    if (line.tokens.size() < 2) return "wants 'event ID [PAYLOAD...]'";
    // The bounds are those of a 32-bit integer, so the cast to int below loses nothing.
    const auto id = parseInteger(line.tokens[1], INT32_MIN, INT32_MAX);
    if (!id) return "'" + line.tokens[1] + "' is not an event id (a whole number)";
    command.eventId = static_cast<int>(*id);
    // The payload keeps its inner spacing: JSON and free text pass as written.
    std::string payload = trimmed(line.text.substr(line.tokenEnds[1]));
    // With nothing but blanks after the id the payload stays unset, and the runner then sends the
    // event without one.
    if (!payload.empty()) command.payload = std::move(payload);
    return {};
}

std::string readScreenshot(const Line& line, ScriptCommand& command) {
    return readFile(line, command, "screenshot FILE.png", ".png");
}
std::string readShown(const Line& line, ScriptCommand& command) {
    return readFile(line, command, "shown FILE.png", ".png");
}
std::string readDump(const Line& line, ScriptCommand& command) {
    return readFile(line, command, "dump FILE.json", ".json");
}
std::string readAutoplay(const Line& line, ScriptCommand& command) {
    if (std::string error = wantArguments(line, 1, "autoplay on|off"); !error.empty()) return error;
    if (line.tokens[1] != "on" && line.tokens[1] != "off") return "wants 'autoplay on' or 'autoplay off'";
    command.on = line.tokens[1] == "on";
    return {};
}
// The rest of the line, since SDL's names may hold spaces ("Keypad Enter"); "Alt+" in front holds Alt.
std::string readKey(const Line& line, ScriptCommand& command, const char* form) {
    if (line.tokens.size() < 2) return std::string("wants '") + form + "'";
    std::string name = trimmed(line.text.substr(line.tokenEnds[0]));
    constexpr std::string_view kAlt = "Alt+";
    // "Alt+Return" becomes alt with the key "Return". The name must be longer than the prefix, so
    // a bare "Alt+" is not cut down to an empty name but checked as it stands. The prefix is
    // matched by case.
    command.alt = name.size() > kAlt.size() && name.compare(0, kAlt.size(), kAlt) == 0;
    if (command.alt) name.erase(0, kAlt.size());
    // Comes after the prefix is cut off, since the check is for the key's name alone.
    if (!desktop::isKnownKeyName(name)) return "'" + name + "' is not a key name (SDL's names: Escape, Space, Left...)";
    command.key = std::move(name);
    return {};
}
std::string readKeyTap(const Line& line, ScriptCommand& command) {
    return readKey(line, command, "key NAME");
}
std::string readKeyDown(const Line& line, ScriptCommand& command) {
    return readKey(line, command, "keydown NAME");
}
std::string readKeyUp(const Line& line, ScriptCommand& command) {
    return readKey(line, command, "keyup NAME");
}
std::string readQuit(const Line& line, ScriptCommand&) {
    return wantArguments(line, 0, "quit");
}
std::string readBackground(const Line& line, ScriptCommand&) {
    return wantArguments(line, 0, "background");
}
std::string readForeground(const Line& line, ScriptCommand&) {
    return wantArguments(line, 0, "foreground");
}

struct CommandRule {
    const char* word;
    ScriptCommand::Kind kind;
    Reader read;
};

// Ties each word to its kind and its reader. A new command also needs its word in the "unknown
// command" message of parseLine and a case in ScriptRunner::runCommand.
constexpr CommandRule kCommands[] = {
    {"wait", ScriptCommand::Kind::WAIT, readWait},
    {"frames", ScriptCommand::Kind::FRAMES, readFrames},
    {"tap", ScriptCommand::Kind::TAP, readTap},
    {"down", ScriptCommand::Kind::DOWN, readDown},
    {"move", ScriptCommand::Kind::MOVE, readMove},
    {"up", ScriptCommand::Kind::UP, readUp},
    {"drag", ScriptCommand::Kind::DRAG, readDrag},
    {"event", ScriptCommand::Kind::EVENT, readEvent},
    {"screenshot", ScriptCommand::Kind::SCREENSHOT, readScreenshot},
    {"shown", ScriptCommand::Kind::SHOWN, readShown},
    {"dump", ScriptCommand::Kind::DUMP, readDump},
    {"key", ScriptCommand::Kind::KEY, readKeyTap},
    {"keydown", ScriptCommand::Kind::KEY_DOWN, readKeyDown},
    {"keyup", ScriptCommand::Kind::KEY_UP, readKeyUp},
    {"background", ScriptCommand::Kind::BACKGROUND, readBackground},
    {"foreground", ScriptCommand::Kind::FOREGROUND, readForeground},
    {"autoplay", ScriptCommand::Kind::AUTOPLAY, readAutoplay},
    {"quit", ScriptCommand::Kind::QUIT, readQuit},
};

// Needs a line with at least one token, since it reads tokens[0] unchecked.
std::string parseLine(const Line& line, ScriptCommand& command) {
    // The runner passes an event's payload on as a C string, which would end at the first NUL.
    if (line.text.find('\0') != std::string::npos) return "holds a NUL byte";
    for (const CommandRule& rule : kCommands) {
        if (line.tokens[0] == rule.word) {
            command.kind = rule.kind;
            return rule.read(line, command);
        }
    }
    return "unknown command '" + line.tokens[0] +
           "' (wait, frames, tap, down, move, up, drag, event, key, keydown, keyup, background, foreground, "
           "screenshot, shown, dump, autoplay, quit)";
}

std::string shown(const std::string& text) {
    constexpr size_t kShown = 80;
    return text.size() > kShown ? text.substr(0, kShown) + "..." : text;
}

}  // namespace

// 0.5 seconds are 30 frames, 0.02 are 1.2 and become 1, and 0.005 are 0.3 and become 0, so a very
// short wait may run no frame at all.
long framesForSeconds(double seconds) {
    return std::lround(seconds * 60);
}

ScriptParseResult parseScript(const std::string& text, const std::string& name) {
    ScriptParseResult result;
    std::istringstream stream(text);
    std::string raw;
    int number = 0;
    while (std::getline(stream, raw)) {
        // Counted before blank lines and comments are skipped, so the number matches what an
        // editor shows.
        ++number;
        // loadScript opens the file in binary mode, so a CRLF line still carries its '\r', which
        // would otherwise stick to the last word.
        if (!raw.empty() && raw.back() == '\r') raw.pop_back();
        const Line line = tokenize(raw);
        // '#' starts a comment only as the first character of the first word. Further along it is
        // an ordinary argument, so "tap 1 2 # here" fails the argument count.
        if (line.tokens.empty() || line.tokens[0][0] == '#') continue;
        ScriptCommand command;
        command.line = number;
        if (std::string error = parseLine(line, command); !error.empty()) {
            // The good commands before the bad line are dropped, so a caller never holds half a
            // script.
            result.commands.clear();
            // Escaped whole: the reason quotes the line's words as written.
            result.error = engine::printable(name + ":" + std::to_string(number) + ": " + error + ": '" +
                                             shown(trimmed(raw)) + "'");
            return result;
        }
        result.commands.push_back(std::move(command));
    }
    return result;
}

ScriptParseResult loadScript(const std::string& path) {
    std::error_code error;
    std::ifstream file;
    // The error_code form reports a failed lookup as false instead of throwing. A directory or a
    // pipe is not opened either.
    if (std::filesystem::is_regular_file(path, error)) file.open(path, std::ios::binary);
    std::ostringstream text;
    if (file) text << file.rdbuf();
    // is_open() is asked separately because a stream that was never opened does not count as
    // failed. An empty file passes and gives a script with no commands and no error.
    if (!file.is_open() || file.bad()) {
        ScriptParseResult result;
        result.error = "cannot read script '" + path + "'";
        return result;
    }
    return parseScript(text.str(), path);
}

}  // namespace driver
