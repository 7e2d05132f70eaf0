/*
 * Checks the Time Trial arithmetic without a scene: level figures, clock text, progress share,
 * grid descent and overflow. The functions are called with plain numbers from small tables, whose
 * rows sit on or beside the thresholds where the answer changes.
 */
#include <gtest/gtest.h>

#include "game/modes/timetrial/TimeTrialRules.h"

namespace {

using namespace TimeTrialRules;

TEST(TimeTrialRules, TheThreeLevelsAndAnyOtherSkillPlayAsHard) {
    struct Case {
        int skill, colors, dynamite, rows, eggs;
    };
    // Rows come in pairs of 10 and 9 eggs, and only whole pairs count: 60 rows give 30 * 19 = 570,
    // while 15 rows give 7 * 19 = 133. The odd fifteenth row adds nothing.
    for (const Case& c : {Case{1, 5, 30, 60, 570}, Case{2, 7, 25, 30, 285}, Case{3, 9, 20, 15, 133},
                          Case{0, 9, 20, 15, 133}, Case{7, 9, 20, 15, 133}}) {
        SCOPED_TRACE(c.skill);
        const Level level = levelFor(static_cast<GameSkills>(c.skill));
        EXPECT_EQ(level.colorCount, c.colors);
        EXPECT_EQ(level.dynamiteChance, c.dynamite);
        EXPECT_EQ(level.totalRows, c.rows);
        EXPECT_EQ(totalEggsFor(level.totalRows, 10), c.eggs);
    }
}

TEST(TimeTrialRules, TheClockShowsWholeMinutesAndTwoDigitSeconds) {
    struct Case {
        float seconds;
        const char* text;
    };
    // Seconds are cut, never rounded up: 59.95 must not show as "0:60" or "1:00".
    for (const Case& c : {Case{0, "0:00"}, Case{9.99f, "0:09"}, Case{59.95f, "0:59"}, Case{60.0f, "1:00"},
                          Case{61.5f, "1:01"}, Case{600, "10:00"}, Case{3599.9f, "59:59"}}) {
        EXPECT_EQ(clockText(c.seconds), c.text) << c.seconds;
    }
}

TEST(TimeTrialRules, TheBarShowsTheShareClearedAndNoneWhileTheFieldHoldsMore) {
    struct Case {
        int left, total;
        float percent;
    };
    // Both ends are clamped: 200 left of 133 would come out negative, -9 left would pass 100, and
    // a total of 0 must not be divided by.
    for (const Case& c : {Case{133, 133, 0}, Case{200, 133, 0}, Case{0, 133, 100}, Case{-9, 133, 100},
                          Case{285, 570, 50}, Case{5, 0, 0}}) {
        EXPECT_FLOAT_EQ(clearedPercent(c.left, c.total), c.percent) << c.left << "/" << c.total;
    }
}

TEST(TimeTrialRules, TheGapClosesByWholeRowsButTheTopStopsAtTheFinalLine) {
    // The gap is `lowest - base` and the excess is `top - finalLine`; the smaller one decides. A
    // gap of 100 with an excess of 470 - 435 = 35 rounds to one row, so the distance is 28.8. The
    // half-row threshold is 14.4.
    const double pitch = 28.8, base = 176;
    struct Case {
        const char* name;
        double lowest, top, finalLine;
        int rows;
        double distance;
    };
    for (const Case& c : {
             Case{"no gap", base, 600, 435, 0, 0},
             Case{"grid below its base line", base - 10, 600, 435, 0, 0},
             Case{"gap under half a row", base + 14, 600, 435, 0, 0},
             Case{"gap of half a row: one row, by the gap", base + 14.4, 600, 435, 1, 14.4},
             Case{"gap of two rows, more excess: by the gap", base + 57.6, 600, 435, 2, 57.6},
             Case{"excess smaller than the gap: whole rows of excess", base + 100, 470, 435, 1, 28.8},
             Case{"excess under half a row: stands", base + 100, 440, 435, 0, 0},
         }) {
        SCOPED_TRACE(c.name);
        const Descent d = descentFor(c.lowest, base, c.top, c.finalLine, pitch);
        EXPECT_EQ(d.rows, c.rows);
        EXPECT_NEAR(d.distance, c.distance, 1e-9);
    }
}

TEST(TimeTrialRules, TheFieldOverflowsTwentyRowsOrAHundredEggsOverTheLevel) {
    // Either limit is enough: 34 - 15 = 19 rows and 232 - 133 = 99 eggs are both one short, while
    // 35 rows or 233 eggs reach it.
    EXPECT_FALSE(hasOverflowed(34, 15, 232, 133));
    EXPECT_TRUE(hasOverflowed(35, 15, 0, 133));
    EXPECT_TRUE(hasOverflowed(15, 15, 233, 133));
}

}  // namespace
