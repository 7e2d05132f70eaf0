/*
 * Turns a Replay into text and back: one line of JSON for the header, a short line per input, then
 * an end line. Frames are written as steps from the line before, and moves, lifts and cancels as
 * offsets from the finger's last point, so writer and reader each carry a running frame and a map
 * of fingers. Reading checks types and ranges as it goes and stops at the first error, handing out
 * a replay only when the whole text has passed. The letters in opOf and the keys in headerJson
 * must match those in readInput and readHeader.
 */
#include "game/replay/ReplayFile.h"

#include <json/reader.h>
#include <json/value.h>
#include <json/writer.h>

#include <cctype>
#include <exception>
#include <map>
#include <memory>

namespace replay {
namespace {

constexpr int kMinScreen = 200, kMaxScreen = 8192;
// Counted in bytes, not characters.
constexpr size_t kMaxTextField = 1024;
// Shared by readHeader, which returns it, and readReplay, which compares the error with it to set
// tooManyFrames.
constexpr const char* kTooManyFrames = "more than 1000000 frames";

// These letters are the file format: changing one makes existing replays unreadable. The letter x
// is taken by the end line.
char opOf(ReplayInput::Kind kind) {
    switch (kind) {
        case ReplayInput::Kind::DOWN:
            return 'd';
        case ReplayInput::Kind::MOVE:
            return 'm';
        case ReplayInput::Kind::UP:
            return 'u';
        case ReplayInput::Kind::CANCEL:
            return 'c';
        case ReplayInput::Kind::EVENT:
            return 'e';
        case ReplayInput::Kind::BACKGROUND:
            return 'b';
        case ReplayInput::Kind::FOREGROUND:
            return 'f';
    }
    return '?';
}

// Each key written here is required by readHeader, so a new or renamed key has to change in both
// places.
Json::Value headerJson(const ReplayHeader& h) {
    Json::Value v(Json::objectValue);
    v["format"] = kFormatName;
    v["version"] = kFormatVersion;
    v["rules"] = h.rules;
    v["ticket"] = h.ticket;
    v["seed"] = static_cast<Json::Int64>(h.seed);
    v["mode"] = h.mode;
    v["skill"] = h.skill;
    v["claimed"] = static_cast<Json::Int64>(h.claimed);
    v["frames"] = static_cast<Json::Int64>(h.frames);
    v["name"] = h.name;
    v["device"] = h.device;
    Json::Value screen(Json::arrayValue);
    screen.append(h.screenWidth);
    screen.append(h.screenHeight);
    v["screen"] = screen;
    v["pack"] = h.pack;
    Json::Value start(Json::objectValue);
    start["gems"] = static_cast<Json::Int64>(h.gems);
    start["guide"] = h.guide;
    start["fade"] = h.fade;
    start["enter"] = static_cast<Json::Int64>(h.enter);
    v["start"] = start;
    v["client"] = h.client;
    return v;
}

// An empty indentation keeps the value on one line, and JSON escapes a line break inside a string.
// Both matter because the reader splits the file at line breaks.
std::string oneLine(const Json::Value& value) {
    Json::StreamWriterBuilder builder;
    builder["indentation"] = "";
    builder["emitUTF8"] = true;
    return Json::writeString(builder, value);
}

// ---- Reading ----------------------------------------------------------------------------------

bool parseJson(std::string_view text, Json::Value& out) {
    Json::CharReaderBuilder builder;
    // Comes before the two settings below, since it fills in the whole set and would overwrite
    // them.
    Json::CharReaderBuilder::strictMode(&builder.settings_);
    builder["stackLimit"] = 20;
    builder["strictRoot"] = false;  // an event's text is a bare JSON string
    std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    std::string errors;
    try {
        return reader->parse(text.data(), text.data() + text.size(), &out, &errors);
    } catch (const Json::Exception&) {  // the reader's only throw: nesting past its stack limit
        return false;
    } catch (const std::exception&) {  // memory
        return false;
    }
}

// Accepts whole numbers within min..max, both ends included: 5 and 5.0 pass, 5.5 does not. A
// missing key reads as null and fails here too. `out` changes only on success.
bool intIn(const Json::Value& v, int64_t min, int64_t max, int64_t& out) {
    if (!v.isInt64() || (v.isDouble() && !v.isIntegral())) return false;
    const int64_t n = v.asInt64();
    if (n < min || n > max) return false;
    out = n;
    return true;
}

// An overlong string is still copied to `out`, so the return value has to be checked before it is
// used.
bool text(const Json::Value& v, std::string& out) {
    if (!v.isString()) return false;
    out = v.asString();
    return out.size() <= kMaxTextField;
}

// True for an empty string; the caller checks the length of 64 separately.
bool isLowerHex(const std::string& s) {
    for (char c : s)
        if (!std::isdigit(static_cast<unsigned char>(c)) && (c < 'a' || c > 'f')) return false;
    return true;
}

// Returns the first problem found, or an empty string when the header is good. After an error `h`
// may be partly filled.
std::string readHeader(std::string_view line, ReplayHeader& h) {
    Json::Value v;
    // The object test has to come first, because looking up a key in a value of another type is an
    // error in the JSON library.
    if (!parseJson(line, v) || !v.isObject()) return "the header is not a JSON object";
    if (!v["format"].isString() || v["format"].asString() != kFormatName) return "not a replay (format)";
    int64_t n = 0;
    // Compared before the other fields are read, as another version may give them another meaning.
    if (!intIn(v["version"], 0, INT32_MAX, n) || n != kFormatVersion) return "an unknown format version";
    if (!intIn(v["rules"], 0, INT32_MAX, n)) return "no rules version";
    h.rules = static_cast<int>(n);
    if (!text(v["ticket"], h.ticket)) return "no ticket";
    if (!intIn(v["seed"], 0, INT32_MAX, h.seed)) return "the seed is not in [0, 2^31)";
    if (!intIn(v["mode"], 0, 1, n)) return "the mode is not 0 or 1";
    h.mode = static_cast<int>(n);
    if (!intIn(v["skill"], 1, 3, n)) return "the skill is not 1, 2 or 3";
    h.skill = static_cast<int>(n);
    if (!intIn(v["claimed"], INT64_MIN, INT64_MAX, h.claimed)) return "no claimed result";
    // Tested ahead of the range check so that too long a game gets its own message; a negative or
    // non-integer count falls through to the next line.
    if (v["frames"].isInt64() && v["frames"].asInt64() > kMaxFrames) return kTooManyFrames;
    if (!intIn(v["frames"], 0, kMaxFrames, h.frames)) return "the frames are not a count";
    if (!text(v["name"], h.name)) return "no name";
    if (!text(v["device"], h.device)) return "no device";
    const Json::Value& screen = v["screen"];
    int64_t w = 0, hgt = 0;
    if (!screen.isArray() || screen.size() != 2 || !intIn(screen[0], kMinScreen, kMaxScreen, w) ||
        !intIn(screen[1], kMinScreen, kMaxScreen, hgt))
        return "the screen is not [width, height] within 200..8192";
    h.screenWidth = static_cast<int>(w);
    h.screenHeight = static_cast<int>(hgt);
    if (!text(v["pack"], h.pack) || h.pack.size() != 64 || !isLowerHex(h.pack))
        return "the pack is not a SHA-256";
    const Json::Value& start = v["start"];
    if (!start.isObject()) return "no start state";
    if (!intIn(start["gems"], 0, INT32_MAX, h.gems)) return "the start's gems are not a count";
    if (!start["guide"].isBool()) return "the start's guide is not true or false";
    h.guide = start["guide"].asBool();
    if (!start["fade"].isNumeric() || !(start["fade"].asDouble() >= 0 && start["fade"].asDouble() <= 10))
        return "the start's fade is not 0..10 seconds";
    h.fade = start["fade"].asDouble();
    // An enter frame beyond the last frame would have playback reach its limit before the play
    // scene was ever brought in.
    if (!intIn(start["enter"], 0, 600, h.enter) || h.enter > h.frames)
        return "the start's enter frame is not 0..600";
    if (!text(v["client"], h.client)) return "no client";
    return {};
}

// Parses an optionally signed decimal at `p`; advances it.
bool number(std::string_view line, size_t& p, int64_t max, int64_t& out, bool allowSign) {
    bool negative = false;
    if (allowSign && p < line.size() && line[p] == '-') {
        negative = true;
        ++p;
    }
    // Marks the first digit, after any sign, for the tests on empty numbers and leading zeros.
    const size_t begin = p;
    int64_t n = 0;
    while (p < line.size() && std::isdigit(static_cast<unsigned char>(line[p]))) {
        n = n * 10 + (line[p] - '0');
        // Checked after each digit, so n never grows far past max and cannot overflow, however
        // many digits follow.
        if (n > max) return false;
        ++p;
    }
    // Gives each size a single spelling: "0" passes, while "" and "07" are refused.
    if (p == begin || (p - begin > 1 && line[begin] == '0')) return false;
    out = negative ? -n : n;
    return true;
}

bool space(std::string_view line, size_t& p) {
    if (p >= line.size() || line[p] != ' ') return false;
    ++p;
    return true;
}

struct Finger {
    int32_t x = 0, y = 0;
};

// Reads one line, such as "3m0 5 -2": three frames later, finger 0 moves by (5, -2). With the
// frame at 10 and the finger at (100, 200), the result is frame 13 and point (105, 198). `frame`
// and `down` carry over from line to line, so lines have to be read in order.
std::string readInput(std::string_view line, int64_t& frame, std::map<int, Finger>& down, ReplayInput& in,
                      bool& end) {
    size_t p = 0;
    int64_t delta = 0;
    if (!number(line, p, kMaxFrames, delta, false)) return "no frame delta";
    frame += delta;
    // `frame` keeps the excessive value on return; readReplay uses it to set tooManyFrames.
    if (frame > kMaxFrames) return "past 1000000 frames";
    if (p >= line.size()) return "no input kind";
    const char op = line[p++];
    in = {};
    in.frame = frame;
    int64_t n = 0;
    switch (op) {
        case 'x':
            // The end line also carries a frame step, already added above, so readReplay can
            // compare the final frame with the header.
            end = true;
            return p == line.size() ? "" : "text after the end";
        case 'b':
        case 'f':
            in.kind = op == 'b' ? ReplayInput::Kind::BACKGROUND : ReplayInput::Kind::FOREGROUND;
            return p == line.size() ? "" : "text after a background change";
        case 'e': {
            in.kind = ReplayInput::Kind::EVENT;
            if (!number(line, p, kMaxEventId, n, false)) return "a bad event id";
            in.eventId = static_cast<int>(n);
            // No text at all leaves the payload unset, which is different from an empty JSON
            // string.
            if (p == line.size()) return {};
            if (!space(line, p)) return "a bad event";
            const std::string_view rest = line.substr(p);
            if (rest.size() > kMaxPayloadBytes * 6 + 2) return "an event's text is too long";
            Json::Value payload;
            if (!parseJson(rest, payload) || !payload.isString())
                return "an event's text is not a JSON string";
            in.payload = payload.asString();
            if (in.payload->size() > kMaxPayloadBytes) return "an event's text is too long";
            return {};
        }
        case 'd':
        case 'm':
        case 'u':
        case 'c': {
            in.kind = op == 'd'   ? ReplayInput::Kind::DOWN
                      : op == 'm' ? ReplayInput::Kind::MOVE
                      : op == 'u' ? ReplayInput::Kind::UP
                                  : ReplayInput::Kind::CANCEL;
            if (!number(line, p, kMaxFinger, n, false)) return "a bad finger";
            in.finger = static_cast<int>(n);
            int64_t x = 0, y = 0;
            // An offset can span the whole range, from -kMaxCoordinate to kMaxCoordinate, hence
            // twice the limit. The point itself is checked against the single limit afterwards.
            if (!space(line, p) || !number(line, p, 2 * int64_t{kMaxCoordinate}, x, true) ||
                !space(line, p) || !number(line, p, 2 * int64_t{kMaxCoordinate}, y, true) || p != line.size())
                return "a bad touch point";
            auto it = down.find(in.finger);
            if (op == 'd') {
                if (x < -kMaxCoordinate || x > kMaxCoordinate || y < -kMaxCoordinate || y > kMaxCoordinate)
                    return "a touch point out of range";
                // A down line holds an absolute point and becomes the base for this finger's later
                // offsets.
                down[in.finger] = {static_cast<int32_t>(x), static_cast<int32_t>(y)};
                in.x = static_cast<int32_t>(x);
                in.y = static_cast<int32_t>(y);
                return {};
            }
            if (it == down.end()) return "a finger moves that is not down";
            // Added in 64 bits, so the sum can be tested before it is narrowed.
            const int64_t ax = it->second.x + x, ay = it->second.y + y;
            if (ax < -kMaxCoordinate || ax > kMaxCoordinate || ay < -kMaxCoordinate || ay > kMaxCoordinate)
                return "a touch point out of range";
            in.x = static_cast<int32_t>(ax);
            in.y = static_cast<int32_t>(ay);
            if (op == 'm') {
                it->second = {in.x, in.y};
            } else {
                // After a lift or cancel the finger needs a new down line before it may appear
                // again.
                down.erase(it);
            }
            return {};
        }
        default:
            return "an unknown input kind";
    }
}

}  // namespace

// Expects inputs in frame order: an earlier frame after a later one would give a negative step,
// which the reader refuses.
std::string writeReplay(const Replay& replay) {
    std::string out = oneLine(headerJson(replay.header));
    out += '\n';
    int64_t frame = 0;
    std::map<int, Finger> last;
    for (const ReplayInput& in : replay.inputs) {
        out += std::to_string(in.frame - frame);
        frame = in.frame;
        out += opOf(in.kind);
        switch (in.kind) {
            case ReplayInput::Kind::DOWN:
                out += std::to_string(in.finger) + ' ' + std::to_string(in.x) + ' ' + std::to_string(in.y);
                last[in.finger] = {in.x, in.y};
                break;
            case ReplayInput::Kind::MOVE:
            case ReplayInput::Kind::UP:
            case ReplayInput::Kind::CANCEL: {
                // Offsets are taken from the point last written for the same finger: from (100,
                // 200) to (105, 198) gives "5 -2". The subtraction is done in 64 bits.
                const Finger f = last[in.finger];
                out += std::to_string(in.finger) + ' ' + std::to_string(int64_t{in.x} - f.x) + ' ' +
                       std::to_string(int64_t{in.y} - f.y);
                last[in.finger] = {in.x, in.y};
                break;
            }
            case ReplayInput::Kind::EVENT:
                out += std::to_string(in.eventId);
                if (in.payload) out += ' ' + oneLine(Json::Value(*in.payload));
                break;
            case ReplayInput::Kind::BACKGROUND:
            case ReplayInput::Kind::FOREGROUND:
                break;
        }
        out += '\n';
    }
    // The step from the last input to the game's end: with that input at frame 880 and 900 frames
    // in all, the line is "20x".
    out += std::to_string(replay.header.frames - frame) + "x\n";
    return out;
}

ReadResult readReplay(std::string_view text) {
    ReadResult result;
    if (text.size() > kMaxReplayBytes) {
        result.error = "larger than 1 MiB";
        return result;
    }
    // With a line break guaranteed at the end, the searches for one below always find it, so
    // `next` is a valid position for each line.
    if (text.empty() || text.back() != '\n') {
        result.error = "cut short (no end line)";
        return result;
    }
    Replay replay;
    size_t at = text.find('\n');
    if (std::string error = readHeader(text.substr(0, at), replay.header); !error.empty()) {
        result.error = error;
        result.tooManyFrames = error == kTooManyFrames;
        return result;
    }
    ++at;
    int64_t frame = 0;
    std::map<int, Finger> down;
    bool end = false;
    size_t lineNumber = 1;
    while (at < text.size()) {
        const size_t next = text.find('\n', at);
        const std::string_view line = text.substr(at, next - at);
        at = next + 1;
        ++lineNumber;
        // The loop goes on past the end line only to refuse whatever follows it.
        if (end) {
            result.error = "line " + std::to_string(lineNumber) + ": inputs after the end";
            return result;
        }
        ReplayInput in;
        if (std::string error = readInput(line, frame, down, in, end); !error.empty()) {
            result.error = "line " + std::to_string(lineNumber) + ": " + error;
            result.tooManyFrames = frame > kMaxFrames;
            return result;
        }
        // The end line itself is not an input and is not stored.
        if (!end) replay.inputs.push_back(std::move(in));
    }
    if (!end) {
        result.error = "cut short (no end line)";
        return result;
    }
    // The header's frame count and the sum of all steps must agree, since playback takes its limit
    // from the header.
    if (frame != replay.header.frames) {
        result.error = "the end line is at frame " + std::to_string(frame) + ", the header says " +
                       std::to_string(replay.header.frames);
        return result;
    }
    result.replay = std::move(replay);
    return result;
}

}  // namespace replay
