#pragma once

#include <cstdint>
#include <ctime>

namespace engine {

// The one wall clock the game reads. Real time in a window; in a headless replay it is
// simulated and only moves when the director advances it, so a script replays identically.
class Clock {
public:
    // Microseconds since the Unix epoch.
    static int64_t nowMicros();
    static int64_t nowMillis() { return nowMicros() / 1000; }
    static time_t nowSeconds() { return static_cast<time_t>(nowMicros() / 1000000); }

    static void useRealTime();
    // Switches to simulated time starting at `startMicros` since the epoch.
    static void useSimulatedTime(int64_t startMicros = kDefaultSimulatedStart);
    static bool isSimulated();
    // Moves simulated time forward; ignored on the real clock.
    static void advance(double seconds);

    // 2026-01-01 00:00:00 UTC: a fixed start makes simulated runs repeat exactly.
    static constexpr int64_t kDefaultSimulatedStart = 1767225600LL * 1000000;
};

}  // namespace engine
