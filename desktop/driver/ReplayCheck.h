#pragma once

#include <optional>
#include <string>

#include "game/replay/Recorder.h"
#include "game/replay/ReplayFile.h"

namespace driver {

// What the verifier prints: one JSON line, the verdict first.
struct Verdict {
    std::string verdict;  // "accepted", "different result", "malformed", ...
    std::string detail;
    int mode = -1, skill = -1;      // -1: unknown (a file that could not be read)
    std::optional<int64_t> result;  // the score or milliseconds the replay reached
    int64_t frames = 0;
};
std::string verdictLine(const Verdict& verdict);

// A replay file read and checked against this build before anything runs: its size and form,
// the rules version, the resource pack and the frame cap. `verdict` is set when it is refused.
struct CheckedReplay {
    std::optional<replay::Replay> replay;
    std::optional<Verdict> refused;
};
CheckedReplay checkReplayFile(const std::string& path, const std::string& resourceRoot, long maxFrames);

// The verdict of a replay that ran.
Verdict verdictOf(const replay::Replay& replay, const replay::PlaybackEnd& end);

}  // namespace driver
