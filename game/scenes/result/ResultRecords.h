#pragma once

#include <cstdint>
#include <string>

// The records the result scenes keep in the settings store and the texts they show and share.
// Only the result scenes write these keys.
namespace ResultRecords {

inline constexpr const char* KEY_HIGH_SCORE = "HighScore";         // best Classic score
inline constexpr const char* KEY_BEST_TIME = "TimeTrialGameTime";  // shortest Time Trial, seconds; 0 = none

// The stored value, 0.0 when absent. A negative or non-finite value can only come from a damaged
// file; it reads as 0.0 (no record yet) with a log line, so that a record can be set again.
float readRecord(const char* key);
// Writes the value and flushes the store at once.
void writeRecord(const char* key, float value);

// An equal score is not a new high score.
bool isNewHighScore(int64_t score, float stored);
// A stored 0.0 means no best time yet; an equal time is not a new best.
bool isNewBestTime(int64_t seconds, float stored);

// "%02i:%02i" of minutes and seconds; the minutes grow past two digits.
std::string classicTimeText(int64_t seconds);
// "%i:%02i": the minutes without a leading zero.
std::string timeTrialTimeText(int64_t seconds);
// The Classic share text, with the score grouped by thousands.
std::string classicShareText(int64_t score);
// The Time Trial share text.
std::string timeTrialShareText(int64_t seconds);

}  // namespace ResultRecords
