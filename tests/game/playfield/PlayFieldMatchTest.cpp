/*
 * Plays shots on hand-built grids and checks which eggs break, which fall and what the shot
 * scores. The tests start from an empty grid and place eggs by colour, row and column, with row 0
 * the lowest. Some fire a real shot and let the frames run; others set the shot's egg count
 * through the probe and call the drop or the scoring step directly, which keeps flight and landing
 * out of the result. Where support matters, the anchor line is set by hand to the row the eggs are
 * to hang from.
 */
#include "PlayFieldTestSupport.h"
#include "game/playfield/AutoPlayer.h"

namespace game::testing {
namespace {

class PlayFieldMatch : public PlayFieldTest {
protected:
    // A full top row of colour 3, hanging from the top of the screen.
    void hangTopRow() {
        for (int j = 0; j < 10; ++j) field->put(3, 7, j);
        // The probe hands out a reference, so this writes the field's own line.
        probe->anchorLineY() = std::trunc(field->rowY(7));
    }
    void shootStraightUp() {
        field->fireWithSlope(0);
        // Forty frames have to cover the whole flight and the landing. A failed ASSERT leaves only
        // this helper; the calling test still runs its own checks.
        runFrames(40);
        ASSERT_FALSE(probe->flight().isFlying);
    }
};

TEST_F(PlayFieldMatch, TwoOfTheColourAndTheFiredEggBreak) {
    start(SKILL_EASY, 0);
    hangTopRow();
    for (int j = 0; j < 9; ++j) field->put(2, 6, j);
    // The RefPtrs keep both eggs alive after they break, so the lookups below compare pointers
    // that are still valid.
    engine::RefPtr<engine::Sprite> a = field->put(1, 5, 4), b = field->put(1, 5, 5);
    field->loadColor(1);
    const size_t before = probe->allEggs().size();
    shootStraightUp();
    EXPECT_FALSE(probe->allEggs().contains(a.get()));
    EXPECT_FALSE(probe->allEggs().contains(b.get()));
    // The fired egg was already in the list while it sat in the launcher, so three eggs leave it
    // and one spare joins.
    EXPECT_EQ(probe->allEggs().size(), before - 3 + 1);  // a new spare egg came
    EXPECT_EQ(probe->shotEggCount(), 3);
    EXPECT_EQ(probe->chainCount(), 1);
    ASSERT_EQ(field->points.size(), 1u);
    EXPECT_EQ(field->points[0], GlobalConstant::scoreCounting(3, COMBO_NONE, BABY_NONE, BONUS_NONE, SKILL_EASY));
    expectInvariants();
}

TEST_F(PlayFieldMatch, EggsInTheTopBandNeverBreak) {
    start(SKILL_EASY, 0);
    // Columns 5 and 6 of the top row would make a group of three with the fired egg, were they not
    // in the top band.
    for (int j = 0; j < 10; ++j) field->put(j == 5 || j == 6 ? 1 : 3, 7, j);
    probe->anchorLineY() = std::trunc(field->rowY(7));
    field->loadColor(1);
    const size_t before = probe->allEggs().size();
    shootStraightUp();
    // Nothing broke: the fired egg stays and the new spare is the one more.
    EXPECT_EQ(probe->allEggs().size(), before + 1);
    EXPECT_EQ(field->missed, 1);
    EXPECT_EQ(probe->chainCount(), 0);
    expectInvariants();
}

TEST_F(PlayFieldMatch, AChainWithoutHoldFallsUnlessItReachesTheAnchorLine) {
    for (const bool reachesUp : {false, true}) {
        start(SKILL_EASY, 0);
        probe->anchorLineY() = std::trunc(field->rowY(6));
        // The eggs climb half an egg to the right per row: 5.1, 5.6 and, with the third, 6.1 egg
        // widths. Only the third lies on the anchor line.
        engine::RefPtr<engine::Sprite> low = field->put(1, 4, 4), middle = field->put(2, 5, 5);
        if (reachesUp) field->put(3, 6, 5);
        probe->shotEggCount() = 3;
        field->dropUnderBalls({0, 0});
        EXPECT_EQ(probe->allEggs().contains(low.get()), reachesUp);
        EXPECT_EQ(probe->allEggs().contains(middle.get()), reachesUp);
        // Fallen eggs count towards the shot: 3 broken plus the 2 that fall make 5.
        EXPECT_EQ(probe->shotEggCount(), reachesUp ? 3 : 5);
        expectInvariants();
        // Ends this turn's scene, so that start() can run a new one for the other case.
        director().reset();
    }
}

TEST_F(PlayFieldMatch, AChainFoundOverSeveralPassesStillHoldsOnToTheAnchorLine) {
    start(SKILL_EASY, 0);
    probe->anchorLineY() = std::trunc(field->rowY(6));
    // Laid top first, so a search from the row-4 eggs finds the link up only on its third pass
    // over the list; none of the eggs has a hold of its own but the row-5 and row-4 end eggs.
    std::vector<engine::RefPtr<engine::Sprite>> chain{field->put(1, 6, 4), field->put(2, 5, 4), field->put(3, 4, 3),
                                                      field->put(1, 4, 2), field->put(2, 4, 1)};
    // In egg widths the chain runs 2.1, 3.1, 4.1 along row 4, then 4.6 and 5.1 upwards, against
    // the order of the list.
    probe->shotEggCount() = 3;
    field->dropUnderBalls({0, 0});
    for (const auto& egg : chain) EXPECT_TRUE(probe->allEggs().contains(egg.get())) << egg->getTag();
    EXPECT_EQ(probe->shotEggCount(), 3);
    expectInvariants();
}

TEST_F(PlayFieldMatch, AnEggHeldOnlyByOneAboveItOnEitherSideStays) {
    // The egg above hangs in the top band, out of the drop search's reach: only the hold check
    // keeps the egg below it. Row 6 is even, so row 7's columns j and j + 1 sit half an egg to
    // its left and right.
    for (const int aboveColumn : {4, 5}) {
        start(SKILL_EASY, 0);
        probe->anchorLineY() = std::trunc(field->rowY(4));
        // Guards the set-up: three rows are 2.7 egg heights, which is more than the 2 asked for
        // here.
        ASSERT_GT(field->rowY(7), probe->anchorLineY() + 2.0f * static_cast<float>(probe->eggHeight()));
        engine::RefPtr<engine::Sprite> above = field->put(1, 7, aboveColumn), below = field->put(2, 6, 4);
        probe->shotEggCount() = 3;
        field->dropUnderBalls({0, 0});
        EXPECT_TRUE(probe->allEggs().contains(below.get())) << "above in column " << aboveColumn;
        EXPECT_TRUE(probe->allEggs().contains(above.get()));
        EXPECT_EQ(probe->shotEggCount(), 3);
        director().reset();
    }
}

TEST_F(PlayFieldMatch, TheWorkedScoringExampleShotByShot) {
    start(SKILL_NORMAL, 0);
    struct Shot {
        int eggs;  // 0: a miss
        bool bomb;
        long points;
        int chain;
        const char* callout;
    };
    // Points are eggs × 20 × chain × 2, for example 4 × 20 × 2 × 2 = 320. The bomb leaves the
    // chain at 3 but is still paid by it: 6 × 20 × 3 × 2 = 720.
    const Shot shots[] = {{3, false, 120, 1, nullptr},
                          {4, false, 320, 2, nullptr},
                          {5, false, 600, 3, "Combo! "},
                          {6, true, 720, 3, "Combo! "},
                          {0, false, 0, 0, nullptr}};
    for (const Shot& shot : shots) {
        field->points.clear();
        field->callouts.clear();
        if (shot.eggs == 0) {
            field->onShotMissed();
            EXPECT_EQ(probe->comboKind(), COMBO_NONE);
        } else {
            probe->shotEggCount() = shot.eggs;
            field->onShotScored(shot.bomb);
            ASSERT_EQ(field->points.size(), 1u);
            EXPECT_EQ(field->points[0], shot.points);
        }
        EXPECT_EQ(probe->chainCount(), shot.chain);
        if (shot.callout)
            EXPECT_EQ(field->callouts, std::vector<std::string>{shot.callout});
        else
            EXPECT_TRUE(field->callouts.empty());
    }
    // The miss ended the chain but not the record, and the score keeps the sum 120 + 320 + 600 +
    // 720.
    EXPECT_EQ(probe->bestCombo(), 3);
    EXPECT_EQ(probe->score(), 1760);
}

TEST_F(PlayFieldMatch, TheNinthShotSaysDynomiteAndStartsTheBolt) {
    start(SKILL_NORMAL, 0);
    for (int shot = 1; shot <= 10; ++shot) {
        probe->shotEggCount() = 3;
        field->onShotScored(false);
    }
    ASSERT_EQ(field->points.size(), 10u);
    EXPECT_EQ(field->points[8], 3 * 20 * 9 * 2);
    EXPECT_EQ(field->points[9], 3 * 20 * 1 * 2);
    // The first two shots have no callout, so index 6 belongs to the ninth shot.
    EXPECT_EQ(field->callouts[6], "Dynomite! ");
    EXPECT_EQ(field->bolts, 1);
    EXPECT_EQ(probe->bestCombo(), 9);
    // The tenth shot begins a new chain, which is why it is paid with factor 1 above.
    EXPECT_EQ(probe->chainCount(), 1);
}

TEST_F(PlayFieldMatch, TheAutoplayerBreaksAReachableGroup) {
    start(SKILL_EASY, 0);
    hangTopRow();
    for (int j = 0; j < 9; ++j) field->put(2, 6, j);
    // Off to the left of the launcher, so the bot has to find a slanted shot.
    engine::RefPtr<engine::Sprite> a = field->put(1, 5, 1), b = field->put(1, 5, 2);
    field->loadColor(1);
    AutoPlayer bot(field);
    engine::Vec2 aim;
    ASSERT_TRUE(bot.chooseAim(aim));
    // Stops at the first break, before the bot can shoot again and change the chain.
    for (int frame = 0; frame < 90 && probe->allEggs().contains(a.get()); ++frame) {
        bot.update();
        runFrames(1);
        std::string why;
        ASSERT_TRUE(field->checkInvariants(&why)) << why;
    }
    EXPECT_FALSE(probe->allEggs().contains(a.get()));
    EXPECT_FALSE(probe->allEggs().contains(b.get()));
    EXPECT_EQ(probe->chainCount(), 1);
}

}  // namespace
}  // namespace game::testing
