/*
 * Keeps the records of the result scenes as floats in the settings store, decides whether a result
 * beats one, and formats times and scores for the screen and for sharing. A caller reads the
 * record, hands it to the matching test and writes the new value if that passes.
 */
#include "game/scenes/result/ResultRecords.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/resource/SettingsStore.h"
#include "game/app/GameUtils.h"

namespace ResultRecords {
namespace {

int minutesOf(int64_t seconds) {
    return static_cast<int>(seconds / 60);
}
int secondsOf(int64_t seconds) {
    return static_cast<int>(seconds % 60);
}

}  // namespace

float readRecord(const char* key) {
    const float stored = engine::SettingsStore::shared().getFloatForKey(key, 0.0f);
    // A NaN compares false with everything and a negative value beats every game: either would
    // lock the record for good.
    if (!std::isfinite(stored) || stored < 0) {
        engine::log("ResultRecords: stored %s is damaged (%f); reading it as 0", key,
                    static_cast<double>(stored));
        return 0.0f;
    }
    return stored;
}

void writeRecord(const char* key, float value) {
    engine::SettingsStore& store = engine::SettingsStore::shared();
    store.setFloatForKey(key, value);
    if (!store.flush()) engine::log("ResultRecords: could not write %s", key);
}

bool isNewHighScore(int64_t score, float stored) {
    // The score is rounded to float just as a stored record is, so above 16,777,216 two
    // neighbouring scores can count as equal.
    return static_cast<float>(score) > stored;
}

bool isNewBestTime(int64_t seconds, float stored) {
    // With 90 stored, 89 is a new best and 90 is not. Zero needs its own case because no time is
    // below it.
    return static_cast<float>(seconds) < stored || stored == 0.0f;
}

std::string classicTimeText(int64_t seconds) {
    // 125 seconds give 02:05 and 6000 give 100:00.
    return format("%02i:%02i", minutesOf(seconds), secondsOf(seconds));
}

std::string timeTrialTimeText(int64_t seconds) {
    return format("%i:%02i", minutesOf(seconds), secondsOf(seconds));
}

std::string classicShareText(int64_t score) {
    return format("OMG! I has get score %s in #Ovivolley", GameUtils::convertNumberToString(score).c_str());
}

std::string timeTrialShareText(int64_t seconds) {
    return format("OMG! I has get highscore with time %i:%02i in #Ovivolley", minutesOf(seconds),
                  secondsOf(seconds));
}

}  // namespace ResultRecords
