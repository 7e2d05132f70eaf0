#pragma once

#include <string>

#include "game/app/GameEnums.h"

// The Time Trial mode's fixed tables and rules, apart from the scene so they can be read and
// tested alone.
namespace TimeTrialRules {

struct Level {
    int colorCount;
    int dynamiteChance;  // percent
    int totalRows;
};
// Easy, Normal, and Hard for every other value.
Level levelFor(GameSkills skill);

// Eggs of a level: a pair of rows (9 + 10 with ten per row) for every two rows.
int totalEggsFor(int totalRows, int eggsPerRow);

// The clock as "minutes:seconds", seconds always two digits.
std::string clockText(float playTime);

// The share of the level cleared, 0 … 100: none while more eggs are on the field than it holds.
float clearedPercent(int eggsLeft, int totalEggs);

struct Descent {
    int rows = 0;         // rows the grid comes down by; 0 leaves it standing
    double distance = 0;  // units it moves
};
// Closes the gap under the lowest egg, but brings the top no lower than the final line. All in
// screen units; `rowPitch` is 0.9 egg heights.
Descent descentFor(double lowestEggY, double gridBaseY, double topScreenY, double finalLineY, double rowPitch);

// The field holds far more than the level: a lone stuck egg then breaks at once.
bool hasOverflowed(int rowBalance, int totalRows, int eggsLeft, int totalEggs);

}  // namespace TimeTrialRules
