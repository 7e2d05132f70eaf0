/*
 * Checks the rules of the Classic mode as pure functions, without scene or engine: descent speed,
 * bird speed, the bolt's flashing, the price of saving a life and the random shake values. Most
 * tests walk a table whose rows sit on both sides of a threshold.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <optional>

#include "game/modes/classic/ClassicRules.h"

namespace {

TEST(ClassicRules, DescentSpeedFollowsTheLowestEgg) {
    constexpr float H = 480;
    struct Case {
        float lowestY;
        float current;
        std::optional<float> expected;
    };
    const Case cases[] = {
        {2 * H, 100, 4.5f},       // no egg outside the launcher: the grid rushes down
        {H, 4.5f, std::nullopt},  // floor(4.5) is 4: already fast
        {H, 5, 4.5f},
        {H - 0.01f, 4.5f, 7.5f},
        {0.85f * H, 100, 7.5f},
        {0.85f * H, 7.5f, std::nullopt},
        {0.849f * H, 7.5f, 15.0f},
        {0.70f * H, 15, std::nullopt},
        {0.6f * H, 100, 30.0f},
        {0.6f * H, 30.9f, std::nullopt},
        {0.5f * H, 30, 100.0f},
        {0.5f * H, 100, std::nullopt},
        {-50, 4.5f, 100.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "y " << c.lowestY << " duration " << c.current);
        EXPECT_EQ(ClassicRules::descentDurationFor(c.lowestY, H, c.current), c.expected);
    }
}

// The value is a time step, so smaller is faster: 0.2 up to 3 hits, 0.16 for 4 and 5, 0.13 for 6
// and 7, and 0.1 from 8 on.
TEST(ClassicRules, EachBirdHitMakesTheNextFaster) {
    const std::pair<int, float> cases[] = {{0, 0.2f},  {3, 0.2f}, {4, 0.16f},  {5, 0.16f},
                                           {6, 0.13f}, {7, 0.13f}, {8, 0.1f}, {40, 0.1f}};
    for (auto [hits, step] : cases) EXPECT_FLOAT_EQ(ClassicRules::whirleyStepFor(hits), step) << hits;
}

// Ticks count from 1. The first four show the bomb, the later ones the bolt, and even ticks take
// the picture with the underscore.
TEST(ClassicRules, BoltFlashesBombThenBolt) {
    const char* expected[] = {"bomb_bg.png", "_bomb_bg.png", "bomb_bg.png", "_bomb_bg.png", "bolt_bg.png",
                              "_bolt_bg.png", "bolt_bg.png", "_bolt_bg.png", "bolt_bg.png", "_bolt_bg.png"};
    for (int tick = 1; tick <= 10; ++tick)
        EXPECT_STREQ(ClassicRules::boltPictureForTick(tick), expected[tick - 1]) << tick;
}

// The price is 10 doubled once per step. At 27 it is 1,342,177,280 and still fits an int; at 28 it
// would be 2,684,354,560, so it stays at INT_MAX from there on.
TEST(ClassicRules, SaveLifePriceDoublesWithoutOverflow) {
    EXPECT_EQ(ClassicRules::saveLifePrice(0), 10);
    EXPECT_EQ(ClassicRules::saveLifePrice(1), 20);
    EXPECT_EQ(ClassicRules::saveLifePrice(3), 80);
    EXPECT_EQ(ClassicRules::saveLifePrice(4), 160);
    EXPECT_EQ(ClassicRules::saveLifePrice(27), 10 << 27);
    EXPECT_EQ(ClassicRules::saveLifePrice(28), INT_MAX);
    EXPECT_EQ(ClassicRules::saveLifePrice(1000), INT_MAX);
    EXPECT_TRUE(ClassicRules::isFreeVideoOffered(3));
    EXPECT_FALSE(ClassicRules::isFreeVideoOffered(4));
}

// Both ends of each range are allowed, and a skill of 0 draws from the same ranges as Hard. The
// 300 draws per row check the limits only, not that each value occurs.
TEST(ClassicRules, ShakeValuesStayInsideTheirSkillRanges) {
    struct Range {
        GameSkills skill;
        int intervalMax, durationMin, durationMax, countMax, staggerMin, staggerMax;
    };
    const Range ranges[] = {{SKILL_EASY, 89, 3, 4, 3, 1, 2},
                            {SKILL_NORMAL, 59, 3, 4, 3, 1, 2},
                            {SKILL_HARD, 14, 3, 7, 4, 3, 7},
                            {static_cast<GameSkills>(0), 14, 3, 7, 4, 3, 7}};
    srand48(11);
    for (const Range& r : ranges) {
        for (int i = 0; i < 300; ++i) {
            const ClassicRules::ShakeValues v = ClassicRules::drawShakeValues(r.skill);
            ASSERT_GE(v.interval, 5);
            ASSERT_LE(v.interval, r.intervalMax);
            ASSERT_GE(v.duration, r.durationMin);
            ASSERT_LE(v.duration, r.durationMax);
            ASSERT_GE(v.count, 0);
            ASSERT_LE(v.count, r.countMax);
            ASSERT_GE(v.stagger, r.staggerMin);
            ASSERT_LE(v.stagger, r.staggerMax);
        }
    }
}

}  // namespace
