/*
 * Checks how the Classic grid sinks, what happens when eggs reach the gun line, how a push-up
 * interrupts the descent, and what the result scene is given. Two pairs of timed callbacks hand
 * over to each other: the danger check gives way to the warning or to the push-up check and is
 * armed again when either ends. Most tests place eggs by hand and call a step directly, while the
 * push-up tests let real frames run at 60 to the second.
 */
#include "ClassicTestSupport.h"

namespace {

using game::testing::ClassicSceneTest;
using DescentTest = ClassicSceneTest;

TEST_F(DescentTest, TheGridStartsSinkingAndTheChecksWaitForTheEntry) {
    EXPECT_NE(probe->eggBatch()->getActionByTag(EndlessScene::TAG_DESCENT_ACTION), nullptr);
    EXPECT_TRUE(probe->flightArmed());
    EXPECT_TRUE(probe->scheduled("ballsMovingDownChecker"));
    EXPECT_TRUE(probe->scheduled("birdFly"));
    EXPECT_TRUE(probe->scheduled("gameTimeCounter"));
    EXPECT_NE(probe->whirley(), nullptr);
    // 95 eggs in the grid plus the three waiting at the launcher, which share the same list.
    EXPECT_EQ(probe->allEggs().size(), 95u + 3u);
    expectInvariants();
}

TEST_F(DescentTest, SpeedWaitsForTheFlightToEnd) {
    // 100 is only a marker: it must survive the call made during a flight and be overwritten by
    // the one made after it. A lowest egg at 10000 is far above the line and gives the duration of
    // 4.5.
    probe->descentDuration() = 100;
    probe->isFlying() = true;
    probe->speed(10000);
    EXPECT_FLOAT_EQ(probe->descentDuration(), 100);
    probe->isFlying() = false;
    probe->speed(10000);
    EXPECT_FLOAT_EQ(probe->descentDuration(), 4.5f);
}

// Covers both edges of the rule: an egg exactly on the line counts, a hidden one does not even 10
// units below it, and one just above does not. Finding an egg swaps the callbacks, so the check
// stops while the warning runs.
TEST_F(DescentTest, OnlyVisibleEggsOnOrBelowTheLineAreListed) {
    engine::Sprite* onLine = gridEgg(0);
    engine::Sprite* hidden = gridEgg(1);
    engine::Sprite* justAbove = gridEgg(2);
    probe->eggBatch()->stopAllActions();
    placeAboveGunLine(onLine, 0);
    placeAboveGunLine(hidden, -10);
    hidden->setVisible(false);
    placeAboveGunLine(justAbove, 1.5f);  // above even after the y is truncated
    probe->checker();
    ASSERT_EQ(probe->dangerEggs().size(), 1u);
    EXPECT_EQ(probe->dangerEggs().at(0), onLine);
    EXPECT_TRUE(probe->scheduled("gameOverWarning"));
    EXPECT_FALSE(probe->scheduled("ballsMovingDownChecker"));
}

TEST_F(DescentTest, TheWarningEndsTheGameOnItsTwentySeventhTick) {
    engine::Sprite* low = gridEgg();
    probe->eggBatch()->stopAllActions();
    placeAboveGunLine(low, -5);
    probe->checker();
    for (int tick = 1; tick <= 26; ++tick) {
        probe->warningTick();
        ASSERT_FALSE(probe->isGameOver()) << tick;
        // Odd ticks dim the egg to 50 and even ticks restore it to 255, so tick 26 leaves it fully
        // opaque and the next one ends the game.
        EXPECT_EQ(low->getOpacity(), tick % 2 == 1 ? 50 : 255);
    }
    // A push-up lifting the egg above the line does not save it.
    placeAboveGunLine(low, 50);
    probe->warningTick();
    EXPECT_TRUE(probe->isGameOver());
    // The final score is taken from the running score at the moment the game ends, and this is the
    // value later passed to the result scene.
    EXPECT_EQ(probe->finalScore(), probe->score());
    EXPECT_FALSE(probe->flightArmed());
    EXPECT_FALSE(probe->scheduled("gameOverWarning"));
    EXPECT_TRUE(probe->scheduled("showAskSaveLifeMessage"));
    EXPECT_FALSE(scene->isTouchEnabled());
    EXPECT_TRUE(probe->bulletEggs().empty());
    expectInvariants();
}

TEST_F(DescentTest, AnEmptiedListEndsTheWarningAndTheCheckResumes) {
    engine::Sprite* low = gridEgg();
    probe->eggBatch()->stopAllActions();
    placeAboveGunLine(low, -5);
    probe->checker();
    probe->warningTick();
    // Emptying the list by hand takes the place of the player breaking the low eggs. The next tick
    // has to notice it, reset its count and hand back to the danger check, or a later warning
    // would start part-way through.
    probe->dangerEggs().clear();
    probe->warningTick();
    EXPECT_EQ(probe->warningTicks(), 0);
    EXPECT_FALSE(probe->scheduled("gameOverWarning"));
    EXPECT_TRUE(probe->scheduled("ballsMovingDownChecker"));
    EXPECT_FALSE(probe->isGameOver());
}

TEST_F(DescentTest, APushUpLiftsTheGridThenTheDescentResumes) {
    const float startY = probe->eggBatch()->getPositionY();
    probe->moveUp(3, 4);
    EXPECT_TRUE(probe->isMovingUp());
    EXPECT_NE(probe->eggBatch()->getActionByTag(EndlessScene::TAG_ASCENT_ACTION), nullptr);
    EXPECT_FALSE(probe->scheduled("ballsMovingDownChecker"));
    EXPECT_TRUE(probe->scheduled("ballsMovingUpChecker"));
    // 60 frames are one second, when the grid has risen 4 * 1 / 1.5, about 2.7 rows. The 20 frames
    // after that reach 1.33 s, past the third row but before the end of the full move.
    runFrames(60);  // the 1.5-s move of four rows passes the third at 1.125 s
    EXPECT_TRUE(probe->isMovingUp());
    runFrames(20);
    EXPECT_FALSE(probe->isMovingUp());
    // Rows lie 0.9 egg heights apart. This is a lower bound because the check may notice the third
    // row a little late, when the grid is already higher, and 0.01 allows for float rounding.
    EXPECT_GE(probe->eggBatch()->getPositionY(), startY + 3 * probe->eggHeight() * 0.9f - 0.01f);
    EXPECT_NE(probe->eggBatch()->getActionByTag(EndlessScene::TAG_DESCENT_ACTION), nullptr);
    EXPECT_TRUE(probe->scheduled("ballsMovingDownChecker"));
    EXPECT_FALSE(probe->scheduled("ballsMovingUpChecker"));
}

TEST_F(DescentTest, APushUpWaitsForTheEggInFlight) {
    probe->moveUp(5, 6);
    probe->isFlying() = true;
    // 100 frames are about 1.67 s, so the lift itself is over and only the egg in flight still
    // holds the push-up open.
    runFrames(100);  // the whole 1.5-s lift of six rows
    EXPECT_TRUE(probe->isMovingUp());
    probe->isFlying() = false;
    runFrames(2);
    EXPECT_FALSE(probe->isMovingUp());
}

TEST_F(DescentTest, TheResultSceneGetsThePlayTimeTruncated) {
    struct Args {
        GameSkills skill;
        int seconds, combo, babies, whirleys;
        long score;
    };
    std::vector<Args> calls;
    SceneDirectory::createClassicResultScene = [&](GameSkills skill, int seconds, int combo, int babies,
                                                      int whirleys, long score) {
        calls.push_back({skill, seconds, combo, babies, whirleys, score});
        return engine::Scene::create();
    };
    // The values differ from one another, so two swapped arguments would show. 59.9 must arrive as
    // 59: the seconds are cut off, not rounded.
    probe->playTime() = 59.9f;
    probe->bestCombo() = 4;
    probe->babiesHatched() = 2;
    probe->whirleysWhacked() = 3;
    probe->finalScore() = 1760;
    probe->toResult();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].skill, SKILL_NORMAL);
    EXPECT_EQ(calls[0].seconds, 59);
    EXPECT_EQ(calls[0].combo, 4);
    EXPECT_EQ(calls[0].babies, 2);
    EXPECT_EQ(calls[0].whirleys, 3);
    EXPECT_EQ(calls[0].score, 1760);
}

// No result scene factory is set here. After 70 frames the running scene must still be the root
// that holds this play scene.
TEST_F(DescentTest, AnEmptyResultLinkLeavesTheSceneRunning) {
    probe->toResult();
    runFrames(70);
    EXPECT_EQ(director().getRunningScene(), scene->getParent());
}

}  // namespace
