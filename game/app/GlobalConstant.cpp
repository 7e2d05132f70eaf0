/*
 * Maps the game's enum values to scores, gem payouts and texts, and tells whether a web path is on
 * the mute list. Scoring looks up its factors and points in three small switches and adds up three
 * terms. The event text comes from passing both name lookups to the printf-style formatter.
 * Nothing here changes the state declared in the header, so the functions can be called in any
 * order.
 */
#include "game/app/GlobalConstant.h"

#include <cstring>

#include "game/app/GameTables.h"
#include "game/app/TextUtils.h"

namespace GlobalConstant {
namespace {

struct SkillFactors {
    int score;  // multiplies the base and the bonus points
    int baby;   // multiplies the baby points
};

// Easy and Normal raise both factors alike; from Hard on, baby points grow faster (4) than the
// rest (3).
SkillFactors skillFactors(GameSkills skill) {
    switch (skill) {
        case SKILL_EASY:
            return {1, 1};
        case SKILL_NORMAL:
            return {2, 2};
        default:
            return {3, 4};  // Hard, and every unknown value
    }
}

int babyPoints(BabyKinds baby) {
    switch (baby) {
        case BABY_1:
            return 100;
        case BABY_2:
            return 200;
        case BABY_3:
            return 400;
        default:
            return 0;
    }
}

int bonusPointsPerEgg(BonusKinds bonus) {
    switch (bonus) {
        case BONUS_SCORE_X2:
            return 40;
        case BONUS_SCORE_X3:
            return 60;
        case BONUS_SCORE_X4:
            return 80;
        default:
            return 0;
    }
}

}  // namespace

int scoreCounting(int count, ComboTypes combo, BabyKinds baby, BonusKinds bonus, GameSkills skill) {
    const SkillFactors factors = skillFactors(skill);
    // The combo's numeric enum value is a multiplier, so renumbering ComboTypes changes scores.
    // Example on Normal with count 3, a combo of value 2, BABY_2 and BONUS_SCORE_X2: 3*20*2*2 =
    // 240, plus 200*2 = 400, plus 3*40*2 = 240, gives 880.
    const int base = count * 20 * static_cast<int>(combo) * factors.score;
    // Paid once per shot, whatever the count.
    const int babyBonus = babyPoints(baby) * factors.baby;
    const int scoreBonus = count * bonusPointsPerEgg(bonus) * factors.score;
    return base + babyBonus + scoreBonus;
}

std::string getGameModeName(GAME_MODE mode) {
    switch (mode) {
        case MODE_ENDLESS:
            return "Endless";
        case MODE_TIME_TRIAL:
            return "TimeTrial";
        case MODE_PUZZLE:
            return "Puzzle";
        case MODE_BATTLE:
            return "Battle";
        default:
            return "Unknown";
    }
}

std::string getSkillName(GameSkills skill) {
    switch (skill) {
        case SKILL_EASY:
            return "Easy";
        case SKILL_NORMAL:
            return "Normal";
        case SKILL_HARD:
            return "Hard";
        default:
            return "Unknown";
    }
}

std::string getEventName(const char* pattern, GAME_MODE mode, GameSkills skill) {
    // The pattern must take exactly two %s arguments. The temporary strings live until the call
    // ends, so their c_str() pointers stay valid while formatting.
    return format(pattern, getGameModeName(mode).c_str(), getSkillName(skill).c_str());
}

int getDimorphodonGem(GameSkills skill) {
    switch (skill) {
        case SKILL_NORMAL:
            return 2;
        case SKILL_HARD:
            return 3;
        // An unknown skill pays like Easy here, while scoring counts it as Hard.
        default:
            return 1;
    }
}

bool checkIsMuteApi(const char* path) {
    if (path == nullptr) return false;
    for (const char* muted : LIST_MUTE_API) {
        if (std::strcmp(path, muted) == 0) return true;
    }
    return false;
}

}  // namespace GlobalConstant
