#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace replay {

inline constexpr const char* kFormatName = "ovivolley-replay";
inline constexpr int kFormatVersion = 1;
inline constexpr size_t kMaxReplayBytes = 1 << 20;
inline constexpr int64_t kMaxFrames = 1000000;
// Touch points are kept in quarters of a play-layer unit.
inline constexpr float kQuantum = 0.25f;
inline constexpr int kMaxFinger = 63;
inline constexpr int32_t kMaxCoordinate = 1 << 20;  // quarters: far beyond any screen
inline constexpr int kMaxEventId = 999;
inline constexpr size_t kMaxPayloadBytes = 256;

struct ReplayHeader {
    int rules = 0;
    std::string ticket;
    int64_t seed = 0;
    int mode = 0;
    int skill = 1;
    int64_t claimed = 0;
    int64_t frames = 0;
    std::string name;
    std::string device;
    int screenWidth = 0, screenHeight = 0;
    std::string pack;
    int64_t gems = 0;
    bool guide = false;  // the first-game guide shows at the start
    double fade = 0;     // seconds of the fade the play scene came in with (0: none)
    int64_t enter = 0;   // the frame the play scene began to run in (its fade began)
    std::string client;
};

struct ReplayInput {
    enum class Kind { DOWN, MOVE, UP, CANCEL, EVENT, BACKGROUND, FOREGROUND };
    int64_t frame = 0;  // logic frames since the play scene's start
    Kind kind = Kind::DOWN;
    int finger = 0;
    int32_t x = 0, y = 0;  // quarters of a play-layer unit, absolute
    int eventId = 0;
    std::optional<std::string> payload;
};

struct Replay {
    ReplayHeader header;
    std::vector<ReplayInput> inputs;  // in frame order
};

// The whole file: the header line, one line per input, the end line.
std::string writeReplay(const Replay& replay);

struct ReadResult {
    std::optional<Replay> replay;
    std::string error;           // why it was refused, when it was
    bool tooManyFrames = false;  // refused for lasting longer than kMaxFrames
};

// Refuses (with a reason) anything but a well-formed file within the caps; never throws.
ReadResult readReplay(std::string_view text);

}  // namespace replay
