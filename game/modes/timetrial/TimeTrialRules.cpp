/*
 * Turns a level's numbers and positions into the clock text, the progress share and the grid's
 * descent, with each function working from its arguments alone and keeping no state.
 */
#include "game/modes/timetrial/TimeTrialRules.h"

#include <algorithm>
#include <cmath>

#include "game/app/TextUtils.h"

namespace TimeTrialRules {

Level levelFor(GameSkills skill) {
    switch (skill) {
        case SKILL_EASY:
            return {5, 30, 60};
        case SKILL_NORMAL:
            return {7, 25, 30};
        default:
            return {9, 20, 15};
    }
}

// The row count is halved in whole numbers, so an odd last row is not counted: 15 rows of ten give
// 19 * 7 = 133.
int totalEggsFor(int totalRows, int eggsPerRow) { return (2 * eggsPerRow - 1) * (totalRows / 2); }

std::string clockText(float playTime) {
    const int minutes = static_cast<int>(std::floor(playTime / 60));
    const int seconds = static_cast<int>(playTime) % 60;
    return format("%i:%02i", minutes, seconds);
}

float clearedPercent(int eggsLeft, int totalEggs) {
    if (totalEggs <= 0) return 0;  // no level laid out yet
    // More eggs removed than the level counted (rows laid above its count) is a full bar, no more.
    const float left = std::clamp(static_cast<float>(eggsLeft) / static_cast<float>(totalEggs) * 100, 0.0f, 100.0f);
    return 100 - left;
}

Descent descentFor(double lowestEggY, double gridBaseY, double topScreenY, double finalLineY, double rowPitch) {
    Descent descent;
    if (lowestEggY <= gridBaseY || rowPitch <= 0) return descent;
    const double gap = lowestEggY - gridBaseY;
    const double excess = topScreenY - finalLineY;
    // With a pitch of 90, gap 170 and excess 400 give 2 rows and the full 170; gap 300 and excess
    // 200 give 2 rows and 180.
    if (gap > excess) {
        descent.rows = static_cast<int>(excess / rowPitch + 0.5);
        descent.distance = descent.rows * rowPitch;
    } else {
        descent.rows = static_cast<int>(gap / rowPitch + 0.5);
        descent.distance = gap;
    }
    // A gap under half a row, or a top already below the final line, gives no rows; the reset
    // clears the distance with them.
    if (descent.rows < 1) descent = {};
    return descent;
}

bool hasOverflowed(int rowBalance, int totalRows, int eggsLeft, int totalEggs) {
    return rowBalance >= totalRows + 20 || eggsLeft >= totalEggs + 100;
}

}  // namespace TimeTrialRules
