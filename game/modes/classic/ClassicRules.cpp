/*
 * Turns play progress and random draws into the Classic mode's numbers and pictures. The functions
 * keep no state of their own, but randomUnit advances the lrand48 sequence, which the whole
 * process shares, so an extra draw shifts the later ones.
 */
#include "game/modes/classic/ClassicRules.h"

#include <climits>
#include <cmath>
#include <cstdlib>

namespace ClassicRules {

double randomUnit() { return static_cast<double>(lrand48()) / 2147483648.0; }

std::optional<float> descentDurationFor(float lowestScreenY, float designHeight, float currentDuration) {
    const double y = lowestScreenY;
    const double h = designHeight;
    // Comparing whole seconds lets 4.5 match as 4 and 7.5 as 7. With a height of 1000, y 860 and
    // duration 15, d is 15 and the answer is 7.5; asked again with 7.5, d is 7 and the answer is
    // nothing.
    const int d = static_cast<int>(std::floor(currentDuration));
    if (y >= h) return d > 4 ? std::optional<float>(4.5f) : std::nullopt;
    if (y >= 0.85 * h) return d != 7 ? std::optional<float>(7.5f) : std::nullopt;
    if (y >= 0.70 * h) return d != 15 ? std::optional<float>(15.0f) : std::nullopt;
    if (y >= 0.55 * h) return d != 30 ? std::optional<float>(30.0f) : std::nullopt;
    return d != 100 ? std::optional<float>(100.0f) : std::nullopt;
}

float whirleyStepFor(int whirleysWhacked) {
    if (whirleysWhacked <= 3) return 0.2f;
    if (whirleysWhacked <= 5) return 0.16f;
    if (whirleysWhacked <= 7) return 0.13f;
    return 0.1f;
}

ShakeValues drawShakeValues(GameSkills skill) {
    struct Row {
        double intervalSpan, durationSpan, countSpan, staggerBase, staggerSpan;
    };
    const Row row = skill == SKILL_EASY     ? Row{85, 2, 3, 1, 2}
                    : skill == SKILL_NORMAL ? Row{55, 2, 3, 1.25, 1}
                                            : Row{10, 5, 4, 3, 5};
    ShakeValues values{};
    // The casts drop the fraction and the draw stays below 1, so easy gives an interval of 5 to
    // 89, a duration of 3 or 4, a count of 0 to 3 and a stagger of 1 or 2.
    values.interval = static_cast<int>(5 + row.intervalSpan * randomUnit());
    values.duration = static_cast<int>(3 + row.durationSpan * randomUnit());
    values.count = static_cast<int>(0.5 + row.countSpan * randomUnit());
    values.stagger = static_cast<int>(row.staggerBase + row.staggerSpan * randomUnit());
    return values;
}

const char* boltPictureForTick(int tick) {
    switch (tick) {
        case 1:
        case 3:
            return "bomb_bg.png";
        case 2:
        case 4:
            return "_bomb_bg.png";
        case 5:
        case 7:
        case 9:
            return "bolt_bg.png";
        default:
            return "_bolt_bg.png";
    }
}

int saveLifePrice(int offersMade) {
    if (offersMade < 0) offersMade = 0;
    if (offersMade >= 28) return INT_MAX;  // 10 × 2^28 no longer fits an int
    return 10 << offersMade;
}

// k runs from 0 to 5, and both 4 and 5 reach the default: a uniform r gives up 30% of the draws,
// light 10% and each score bonus 20%.
BonusPick bonusForDraw(int k) {
    switch (k) {
        case 0:
            return {BONUS_CODE_LIGHT, "light.png"};
        case 1:
            return {BONUS_CODE_SCORE2, "score2.png"};
        case 2:
            return {BONUS_CODE_SCORE3, "score3.png"};
        case 3:
            return {BONUS_CODE_SCORE4, "score4.png"};
        default:
            return {BONUS_CODE_UP, "up.png"};
    }
}

BabyPick babyForDraw(int k) {
    switch (k) {
        case 0:
            return {BABY_1, "baby1.png"};
        case 1:
            return {BABY_2, "baby2.png"};
        default:
            return {BABY_3, "baby3.png"};
    }
}

}  // namespace ClassicRules
