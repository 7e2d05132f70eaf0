/*
 * Decides whether a replay file may be played and words the outcome as one line of JSON.
 * checkReplayFile reads the file and tests its form, rules version, frame count and resource pack
 * in that order; the first test to fail sets `refused`, otherwise `replay` is set. Once a replay
 * has run, verdictOf turns its end into the same Verdict, so verdictLine prints refusals and
 * results alike.
 */
#include "desktop/driver/ReplayCheck.h"

#include <json/value.h>
#include <json/writer.h>

#include <fstream>
#include <iterator>

#include "game/replay/PackHash.h"
#include "game/replay/RulesVersion.h"

namespace driver {
namespace {

// The JSON writer does the escaping, and the empty indentation keeps its output on one line.
std::string quoted(const std::string& text) {
    Json::StreamWriterBuilder builder;
    builder["indentation"] = "";
    builder["emitUTF8"] = true;
    return Json::writeString(builder, Json::Value(text));
}

// A null replay means no header was read: mode and skill stay -1 and verdictLine leaves them out.
// verdictOf also builds on this, for accepted replays too.
Verdict refusal(const replay::Replay* replay, std::string verdict, std::string detail) {
    Verdict v;
    v.verdict = std::move(verdict);
    v.detail = std::move(detail);
    if (replay) {
        v.mode = replay->header.mode;
        v.skill = replay->header.skill;
    }
    return v;
}

}  // namespace

// Mode 1 with skill 2, result 61500 and 3700 frames gives
// {"verdict":"accepted","mode":1,"skill":2,"milliseconds":61500,"frames":3700}; in another mode
// the result is called "score".
std::string verdictLine(const Verdict& v) {
    std::string line = "{\"verdict\":" + quoted(v.verdict);
    if (v.mode >= 0) line += ",\"mode\":" + std::to_string(v.mode);
    if (v.skill >= 0) line += ",\"skill\":" + std::to_string(v.skill);
    if (v.result)
        line += std::string(v.mode == 1 ? ",\"milliseconds\":" : ",\"score\":") + std::to_string(*v.result);
    line += ",\"frames\":" + std::to_string(v.frames);
    if (!v.detail.empty()) line += ",\"detail\":" + quoted(v.detail);
    return line + "}";
}

CheckedReplay checkReplayFile(const std::string& path, const std::string& resourceRoot, long maxFrames) {
    CheckedReplay checked;
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        checked.refused = refusal(nullptr, "malformed", "the replay file cannot be read");
        return checked;
    }
    std::string text;
    // One byte more than the limit, so that an oversized file still arrives longer than the limit
    // while the rest of it stays unread.
    text.resize(replay::kMaxReplayBytes + 1);
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    text.resize(static_cast<size_t>(in.gcount()));
    replay::ReadResult read = replay::readReplay(text);
    if (!read.replay) {
        checked.refused = refusal(nullptr, read.tooManyFrames ? "too many frames" : "malformed", read.error);
        return checked;
    }
    const replay::Replay& r = *read.replay;
    if (!replay::isKnownRulesVersion(r.header.rules)) {
        checked.refused = refusal(&r, "unknown rules version",
                                  "rules " + std::to_string(r.header.rules) + "; this build plays rules " +
                                      std::to_string(replay::kOldestRulesVersion) + " to " +
                                      std::to_string(replay::kRulesVersion));
        return checked;
    }
    if (r.header.frames > maxFrames) {
        checked.refused =
            refusal(&r, "too many frames",
                    std::to_string(r.header.frames) + " frames; at most " + std::to_string(maxFrames));
        return checked;
    }
    if (r.header.pack != replay::packHash(resourceRoot)) {
        checked.refused = refusal(&r, "unknown pack", "the replay was played on another resource pack");
        return checked;
    }
    // `r` refers into read.replay, so it must not be used after this move.
    checked.replay = std::move(read.replay);
    return checked;
}

Verdict verdictOf(const replay::Replay& replay, const replay::PlaybackEnd& end) {
    Verdict v = refusal(&replay, end.verdict, end.detail);
    // A replay that did not reach its end has no result, and the line then shows neither score nor
    // milliseconds.
    if (end.ended) v.result = end.result;
    v.frames = end.frames;
    return v;
}

}  // namespace driver
