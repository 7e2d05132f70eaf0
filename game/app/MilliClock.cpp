/*
 * Turns the director's elapsed seconds into whole milliseconds, rounded down (1.2345 s reads as
 * 1234), and measures intervals between such readings.
 */
#include <cmath>

#include "engine/director/Director.h"
#include "game/app/GameUtils.h"

namespace GameUtils {

int64_t GetLogicMillis() {
    const double seconds = engine::Director::getInstance()->getElapsedTime();
    return static_cast<int64_t>(std::floor(seconds * 1000.0));
}

int64_t GetLogicMillisSince(int64_t start) {
    return GetLogicMillis() - start;
}

}  // namespace GameUtils
