/*
 * Pins down the game's fixed vocabulary with literal expected values: scoring, mode and skill
 * names, title and difficulty tables, the mute API paths and the sound effect files. The plain
 * tests call static functions and read tables without setup. The sound tests work through two
 * pieces of global state, the record of played files in the shared AudioEngine and the isSoundOn
 * switch, so their fixture clears the one and restores the other. Integers cast to the enums fix
 * what the lookups answer for values they don't know.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "engine/audio/AudioEngine.h"
#include "game/app/GameTables.h"
#include "game/app/GameUtils.h"
#include "game/app/GlobalConstant.h"

namespace {

// The enum arguments are kept as plain ints so that a row can also carry a value outside the
// enums, such as skill 7.
struct ScoreCase {
    int count;
    int combo, baby, bonus, skill;
    int points;
};

// The rows fit eggs × 20 × combo × skill, plus an amount set by baby kind and skill, plus a bonus
// per egg. The first row gives 5 × 20 × 3 × 3 = 900, then 800 for the baby, then 5 × 80 × 3 =
// 1200.
TEST(ScoreCounting, BaseBabyAndBonusPointsBySkill) {
    const ScoreCase cases[] = {
        {5, 3, 2, 4, 3, 2900},  // 900 + 800 + 1200
        {3, 1, 0, 0, 1, 60},
        {3, 1, 0, 0, 0, 180},  // unknown skills score as Hard
        {3, 1, 0, 0, 7, 180},
        {0, 9, 3, 4, 3, 1600},  // baby points do not depend on the egg count
        {4, 2, 1, 0, 2, 4 * 20 * 2 * 2 + 100 * 2},
        {2, 1, 0, 2, 1, 40 + 80},
        {2, 1, 0, 3, 2, 80 + 240},
        {2, 1, 0, 1, 1, 40},  // bonus kinds 1 and 5 add nothing
        {2, 1, 0, 5, 1, 40},
        {2, 1, 4, 0, 1, 40},  // nor an unknown baby kind
    };
    for (const ScoreCase& c : cases) {
        EXPECT_EQ(GlobalConstant::scoreCounting(
                      c.count, static_cast<ComboTypes>(c.combo), static_cast<BabyKinds>(c.baby),
                      static_cast<BonusKinds>(c.bonus), static_cast<GameSkills>(c.skill)),
                  c.points)
            << c.count << " eggs, combo " << c.combo << ", baby " << c.baby << ", bonus " << c.bonus
            << ", skill " << c.skill;
    }
}

TEST(Vocabulary, NamesAndEventNames) {
    EXPECT_EQ(GlobalConstant::getEventName("play_%s_%s", MODE_ENDLESS, SKILL_NORMAL), "play_Endless_Normal");
    EXPECT_EQ(GlobalConstant::getEventName("score_%s_%s", MODE_TIME_TRIAL, SKILL_HARD),
              "score_TimeTrial_Hard");
    // A skill of 0 is named Unknown here, although scoring treats the same value as Hard.
    EXPECT_EQ(GlobalConstant::getEventName("score_%s_%s", MODE_TIME_TRIAL, static_cast<GameSkills>(0)),
              "score_TimeTrial_Unknown");
    EXPECT_EQ(GlobalConstant::getGameModeName(MODE_PUZZLE), "Puzzle");
    EXPECT_EQ(GlobalConstant::getGameModeName(MODE_BATTLE), "Battle");
    EXPECT_EQ(GlobalConstant::getGameModeName(static_cast<GAME_MODE>(4)), "Unknown");
    EXPECT_EQ(GlobalConstant::getSkillName(SKILL_EASY), "Easy");

    EXPECT_EQ(GlobalConstant::getDimorphodonGem(SKILL_EASY), 1);
    EXPECT_EQ(GlobalConstant::getDimorphodonGem(SKILL_NORMAL), 2);
    EXPECT_EQ(GlobalConstant::getDimorphodonGem(SKILL_HARD), 3);
    EXPECT_EQ(GlobalConstant::getDimorphodonGem(static_cast<GameSkills>(9)), 1);

    EXPECT_STREQ(listTitleGameMode[MODE_TIME_TRIAL], "TIME TRIAL MODE");
    // Skills count from 1 but this table from 0, hence the - 1; the title table is indexed by the
    // mode itself.
    EXPECT_STREQ(listDifficultyInfo[SKILL_HARD - 1].picture, "mode_hard.png");
    EXPECT_STREQ(listDifficultyInfo[SKILL_NORMAL - 1].title, "NORMAL");
}

TEST(Vocabulary, MuteApiComparesWholeTexts) {
    EXPECT_FALSE(GlobalConstant::checkIsMuteApi(nullptr));
    EXPECT_TRUE(GlobalConstant::checkIsMuteApi("/checkDailyBonus"));
    EXPECT_TRUE(GlobalConstant::checkIsMuteApi("/updateRemoteToken"));
    EXPECT_FALSE(GlobalConstant::checkIsMuteApi("/checkDailyBonus/"));
    EXPECT_FALSE(GlobalConstant::checkIsMuteApi("/checkdailybonus"));
    EXPECT_FALSE(GlobalConstant::checkIsMuteApi("/getNewQuestion"));
}

// The switch and the record outlive a test, so a test that turns sound off would silence later
// ones without the reset in TearDown.
class SoundEffects : public testing::Test {
protected:
    void SetUp() override { engine::AudioEngine::shared().clearPlayedEffects(); }
    void TearDown() override {
        GlobalConstant::isSoundOn = true;
        engine::AudioEngine::shared().clearPlayedEffects();
    }
    static const std::vector<std::string>& played() { return engine::AudioEngine::shared().playedEffects(); }
};

TEST_F(SoundEffects, PlaysTheEffectsFileOnlyWhileSoundIsOn) {
    GlobalConstant::isSoundOn = true;
    GameUtils::playSoundEffect(SE_BOMB);
    GameUtils::playSoundEffect(SE_SILENT);
    GameUtils::playSoundEffect(SE_PUSH2);
    GameUtils::playSoundEffect(static_cast<SOUND_EFFECT>(27));
    GameUtils::playSoundEffect(static_cast<SOUND_EFFECT>(-1));
    EXPECT_EQ(played(), (std::vector<std::string>{"bomb.mp3", "sfx_push2.mp3"}));

    // Without this the two files recorded above would still be there and the emptiness check would
    // fail.
    engine::AudioEngine::shared().clearPlayedEffects();
    GlobalConstant::isSoundOn = false;
    for (int effect = 0; effect <= SE_PUSH2; ++effect)
        GameUtils::playSoundEffect(static_cast<SOUND_EFFECT>(effect));
    EXPECT_TRUE(played().empty());
}

TEST_F(SoundEffects, TableMatchesTheEnumeration) {
    EXPECT_STREQ(GameUtils::getSoundEffectFile(SE_INCHYPOP), "Inchypop.mp3");
    EXPECT_STREQ(GameUtils::getSoundEffectFile(SE_WHIRLEYS_COMING), "Xwhirleyscoming.mp3");
    EXPECT_STREQ(GameUtils::getSoundEffectFile(SE_CLICK), "sfx_click.mp3");
    EXPECT_STREQ(GameUtils::getSoundEffectFile(SE_BONUS), "sfx_bonus.mp3");
    EXPECT_EQ(GameUtils::getSoundEffectFile(SE_SILENT), nullptr);
}

}  // namespace
