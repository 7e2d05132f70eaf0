#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace service {

// What a replay's first line claims, read by the service itself (it runs no game code): enough
// to check the ticket and to know what a verifier must reproduce.
struct ReplayHeader {
    int64_t rules = 0;
    std::string ticket;
    int64_t seed = 0;
    int mode = 0;   // 0 Classic, 1 Time Trial: also the board
    int skill = 0;  // 1..3
    int64_t claimed = 0;
    int64_t frames = 0;
    std::string name;
    std::string device;
    std::string client;
};

struct ReplayHeaderRead {
    std::optional<ReplayHeader> header;
    std::string reason;  // "malformed" or "too many frames" when there is no header
    std::string detail;  // which field, for the log
};

inline constexpr size_t kMaxReplayBytes = 1024 * 1024;
inline constexpr size_t kMaxHeaderBytes = 16 * 1024;
inline constexpr int64_t kMaxReplayFrames = 1000000;

// Reads line 1 of a replay file: one JSON object with every field of the format, each of its kind
// and in its range. A header past its cap, or a frame count past `maxFrames`, is refused.
ReplayHeaderRead readReplayHeader(const std::string& replay, int64_t maxFrames = kMaxReplayFrames);

}  // namespace service
