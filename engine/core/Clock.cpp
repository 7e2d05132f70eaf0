/*
 * Reads time from the system clock or from a hand-moved counter, as a process-wide flag selects.
 */
#include "engine/core/Clock.h"

#include <sys/time.h>

#include <cmath>

namespace engine {
namespace {

bool gSimulated = false;
int64_t gSimulatedMicros = 0;
double gSimulatedRemainder = 0;  // sub-microsecond residue, so 60 frames make exactly one second

}  // namespace

int64_t Clock::nowMicros() {
    if (gSimulated) return gSimulatedMicros;
    timeval tv{};
    gettimeofday(&tv, nullptr);
    return static_cast<int64_t>(tv.tv_sec) * 1000000 + tv.tv_usec;
}

void Clock::useRealTime() { gSimulated = false; }

void Clock::useSimulatedTime(int64_t startMicros) {
    gSimulated = true;
    gSimulatedMicros = startMicros;
    gSimulatedRemainder = 0;
}

bool Clock::isSimulated() { return gSimulated; }

void Clock::advance(double seconds) {
    // Written as a negation so that NaN is turned away along with zero and negative steps.
    if (!gSimulated || !(seconds > 0)) return;
    // At 1/60 s a step is 16666.67 µs: the first adds 16666 and carries 0.67, the second adds
    // 16667 and carries 0.33.
    double micros = seconds * 1e6 + gSimulatedRemainder;
    double whole = std::floor(micros);
    gSimulatedMicros += static_cast<int64_t>(whole);
    gSimulatedRemainder = micros - whole;
}

}  // namespace engine
