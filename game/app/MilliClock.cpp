/*
 * Reads the engine's millisecond clock and measures the time since an earlier reading.
 */
#include "engine/core/Clock.h"
#include "game/app/GameUtils.h"

namespace GameUtils {

int64_t GetMilliCount() {
    return engine::Clock::nowMillis();
}

int64_t GetMilliSpan(int64_t start) {
    return GetMilliCount() - start;
}

}  // namespace GameUtils
