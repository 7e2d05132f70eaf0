#pragma once

#include <optional>

#include "game/app/GameEnums.h"

// The Classic mode's fixed tables, apart from the scene so they can be read and tested alone.
namespace ClassicRules {

// A uniform value in [0, 1): the next lrand48 value over 2^31, as every Classic draw.
double randomUnit();

// The new descent duration for the screen y of the lowest egg, or nothing when the current
// duration already fits its band.
std::optional<float> descentDurationFor(float lowestScreenY, float designHeight, float currentDuration);

// Seconds per flight step of the Whirley: each bird hit makes the next ones faster.
float whirleyStepFor(int whirleysWhacked);

// Colours: 17 frames exist, so a bird only comes while a colour is left to bring.
inline constexpr int MAX_COLORS = 17;

struct ShakeValues {
    int interval;  // s to the next cycle
    int duration;  // s of each egg's shake
    int count;     // eggs wanted per cycle
    int stagger;   // s between two eggs' starts
};
// Draws the four values, in column order, from randomUnit().
ShakeValues drawShakeValues(GameSkills skill);

// The bolt's flash picture for ticks 1 to 10.
const char* boltPictureForTick(int tick);

// Gems asked by the offer after `offersMade` earlier offers in this game: 10, 20, 40, …
// Saturates rather than overflowing after many saved lives.
int saveLifePrice(int offersMade);
// Whether the offer that has just been counted may still be paid with a video.
inline bool isFreeVideoOffered(int offersCounted) { return offersCounted <= 3; }

struct BonusPick {
    int code;           // z-order of the bonus picture: 10 light, 9..7 score ×2..×4, 6 up
    const char* frame;
};
// From k = integer part of (5 r + 0.5).
BonusPick bonusForDraw(int k);

struct BabyPick {
    int kind;  // BabyKinds
    const char* picture;
};
// From k = integer part of (2 r + 0.5).
BabyPick babyForDraw(int k);

// Bonus codes read back from an egg's tag-5 child.
inline constexpr int BONUS_CODE_LIGHT = 10;
inline constexpr int BONUS_CODE_SCORE2 = 9;
inline constexpr int BONUS_CODE_SCORE3 = 8;
inline constexpr int BONUS_CODE_SCORE4 = 7;
inline constexpr int BONUS_CODE_UP = 6;

}  // namespace ClassicRules
