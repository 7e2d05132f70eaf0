/*
 * Turns a stored score into short text for a leaderboard row. Points go straight to shownCount;
 * times go through three ranges by length, and the longest reuses shownCount for their hours.
 */
#include "desktop/host/LeaderboardText.h"

#include <cmath>
#include <cstdio>

#include "desktop/host/Leaderboard.h"
#include "game/app/GameUtils.h"

namespace desktop {
namespace {

constexpr double kBillion = 1e9, kTrillion = 1e12, kQuadrillion = 1e15;
constexpr double kHourMillis = 3600000.0, kManyHours = 1000;

std::string shownCount(double value) {
    char text[32];
    // Below a billion the rounded value fits even a 32-bit long.
    if (value < kBillion) return GameUtils::convertNumberToString(static_cast<long>(std::llround(value)));
    if (value < kTrillion) {
        std::snprintf(text, sizeof text, "%.2f B", value / kBillion);
    } else if (value < kQuadrillion) {
        std::snprintf(text, sizeof text, "%.2f T", value / kTrillion);
    } else {
        std::snprintf(text, sizeof text, "%.2e", value);
    }
    return text;
}

}  // namespace

std::string shownScore(int board, double score) {
    if (!std::isfinite(score) || score < 0) return "?";
    if (!Leaderboard::isTimeBoard(board)) return shownCount(score);
    if (score < kHourMillis) return Leaderboard::formatScore(board, score);
    const double hours = std::floor(score / kHourMillis);
    // Exactly 1000 hours already takes this form.
    if (hours >= kManyHours) return shownCount(hours) + " h";
    // Milliseconds are dropped, not rounded: 3725900 gives 3725 seconds, shown as "1:02:05".
    const auto seconds = static_cast<long long>(std::floor(score / 1000));
    char text[32];
    std::snprintf(text, sizeof text, "%lld:%02lld:%02lld", seconds / 3600, seconds / 60 % 60, seconds % 60);
    return text;
}

}  // namespace desktop
