/*
 * Plays the Time Trial scene on Hard with hand-made positions and checks its counters, grid
 * movement, dealt colours and finish. The fixture opens the scene and runs past the slide-in; a
 * test then edits the state through the probe and either calls one step directly or fires a shot.
 * After a shot, `settle()` must run before results are read, since the egg sticks or breaks only
 * at the end of its flight. Tests that loop over cases with shots reopen the scene, which also
 * replaces the probe.
 */
#include <algorithm>
#include <cmath>
#include <set>

#include "TimeTrialTestSupport.h"
#include "engine/label/Label.h"
#include "game/modes/timetrial/TimeTrialRules.h"

namespace {

using game::testing::TimeTrialSceneTest;

TEST_F(TimeTrialSceneTest, HardLaysOutFourteenRowsThenOneNormalRowAndTheHiddenCeiling) {
    // Fourteen rows are seven pairs of 10 and 9 eggs, 7 * 19 = 133. The fifteenth row and the
    // ceiling are still to come, so `totalRows()` is one more than the rows laid.
    EXPECT_EQ(probe->rowsLaid(), 14);
    EXPECT_EQ(gridEggs().size(), 133u);
    EXPECT_EQ(probe->totalRows(), 15);
    EXPECT_EQ(probe->eggsLeft(), 133);
    EXPECT_EQ(probe->colorsDealt(), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9}));
    const float h = static_cast<float>(probe->eggHeight());
    EXPECT_FLOAT_EQ(gridEggs().front()->getPositionY(), probe->gridBaseY());
    // Rows are 0.9 of an egg height apart, because a honeycomb's rows overlap; the final line is
    // nine such steps above the base.
    EXPECT_FLOAT_EQ(probe->finalLineY(), probe->gridBaseY() + 9 * 0.9f * h);
    EXPECT_FLOAT_EQ(probe->gridY(), 0) << "the slide-in has ended where the grid belongs";
    expectInvariants();

    // A wide gap at the bottom brings the level's remaining rows in, and no more.
    for (engine::Sprite* egg : gridEggs())
        if (egg->getPositionY() < probe->rowY(6) - 1) probe->removeEggFromPlay(egg);
    // With rows 0 to 5 gone the gap is wide enough for a descent, and the check lays rows as it
    // starts one: 14 grows to 16, the level's fifteenth row plus the ceiling.
    probe->gridCheck();
    const float top = probe->topEggY();
    ASSERT_GE(probe->rowsCleared(), 2);
    EXPECT_EQ(probe->rowsLaid(), 16);
    EXPECT_EQ(probe->rowBalance(), 15 - probe->rowsCleared());
    // The new rows lie one and two steps above the top that the scene reports. Egg positions are
    // cut to whole numbers when laid, so the same `trunc` is needed for the exact comparison to
    // match.
    std::vector<engine::Sprite*> row14, ceiling;
    for (engine::Sprite* egg : gridEggs()) {
        if (egg->getPositionY() == std::trunc(top + 0.9f * h)) row14.push_back(egg);
        if (egg->getPositionY() == std::trunc(top + 0.9f * h * 2)) ceiling.push_back(egg);
    }
    EXPECT_EQ(row14.size(), 9u);
    for (engine::Sprite* egg : row14) EXPECT_TRUE(egg->isVisible());
    // The ceiling has 12 eggs against 9 or 10 in a normal row and starts 1.5 egg widths left of
    // the grid, so it reaches past the side. Its eggs are in play but unseen.
    ASSERT_EQ(ceiling.size(), 12u);
    for (engine::Sprite* egg : ceiling) {
        EXPECT_FALSE(egg->isVisible());
        EXPECT_EQ(egg->getOpacity(), 0);
    }
    const float w = static_cast<float>(probe->eggWidth());
    EXPECT_FLOAT_EQ(ceiling.front()->getPositionX(), std::trunc(probe->gridLeftX() - 1.5f * w));
    EXPECT_NE(probe->eggBatch()->getActionByTag(TimeTrialScene::TAG_MOVE_DOWN_ACTION), nullptr);
    expectInvariants();

    runFrames(60);
    probe->gridCheck();
    EXPECT_EQ(probe->rowsLaid(), 16) << "no row after the ceiling";
}

TEST_F(TimeTrialSceneTest, AGapUnderHalfARowLeavesTheGridStanding) {
    // Lifting the batch by 0.45 of a row opens a gap without removing an egg. Half a row is needed
    // for a descent.
    probe->eggBatch()->setPositionY(0.45f * 0.9f * static_cast<float>(probe->eggHeight()));
    probe->gridCheck();
    EXPECT_EQ(probe->eggBatch()->getActionByTag(TimeTrialScene::TAG_MOVE_DOWN_ACTION), nullptr);
    EXPECT_EQ(probe->rowsCleared(), 0);
    EXPECT_EQ(probe->rowsLaid(), 14);
}

TEST_F(TimeTrialSceneTest, AMissLiftsTheGridOnlyWhenItLeavesAnEggBelowTheLauncherLine) {
    struct Case {
        const char* name;
        int rowsRemoved;
        bool lifts;
    };
    for (const Case& c : {Case{"under the lowest row", 0, true}, Case{"two rows higher up", 2, false}}) {
        SCOPED_TRACE(c.name);
        // A fresh scene for each case, since the previous shot changed the egg count and maybe the
        // grid's height. Egg pointers taken before this call must not be used after it.
        open(SKILL_HARD);
        for (engine::Sprite* egg : gridEggs())
            if (egg->getPositionY() < probe->rowY(c.rowsRemoved) - 1) probe->removeEggFromPlay(egg);
        const float h = static_cast<float>(probe->eggHeight());
        // The colour must be absent around the landing place, otherwise the shot could complete a
        // group and break instead of sticking.
        probe->loadColor(colorAbsentNear({160, probe->rowY(c.rowsRemoved)}, 2.3f * h));
        probe->fireStraightUp();
        settle();
        EXPECT_EQ(probe->eggsLeft(), 134) << "the egg that stuck counts";
        EXPECT_EQ(probe->isGridMoving(), c.lifts);
        // A lift counts as one more row on the field, 15 + 1, and the grid ends up one row step,
        // 0.9 of an egg height, higher.
        EXPECT_EQ(probe->rowBalance(), c.lifts ? 16 : 15);
        runFrames(30);
        EXPECT_NEAR(probe->gridY(), c.lifts ? 0.9f * h : 0, 1e-3);
        EXPECT_FALSE(probe->isGridMoving());
        expectInvariants();
    }
}

TEST_F(TimeTrialSceneTest, ALoneEggStuckBelowTheLineOfAnOverflowedFieldBreaksAtOnce) {
    struct Case {
        const char* name;
        int rowBalance, eggsLeft;
        bool breaks;
    };
    // The shot egg is counted before the limits are tested: 232 + 1 - 133 = 100 breaks it, whereas
    // 231 + 1 - 133 = 99 and 34 - 15 = 19 do not. The first case passes on rows alone, 35 - 15 =
    // 20.
    for (const Case& c : {Case{"twenty rows over", 35, 133, true}, Case{"a hundred eggs over", 15, 232, true},
                          Case{"just short of both", 34, 231, false}}) {
        SCOPED_TRACE(c.name);
        open(SKILL_HARD);
        probe->rowBalance() = c.rowBalance;
        probe->eggsLeft() = c.eggsLeft;
        probe->loadColor(colorAbsentNear({160, probe->rowY(0)}, 2.3f * static_cast<float>(probe->eggHeight())));
        // Taken after `loadColor()`, which replaces the front egg. The reference keeps the sprite
        // alive after it breaks, so its address cannot be reused by another egg and confuse the
        // lookup below.
        engine::RefPtr<engine::Sprite> fired(probe->bulletEggs().front());
        probe->fireStraightUp();
        settle();
        EXPECT_EQ(probe->allEggs().contains(fired.get()), !c.breaks);
        EXPECT_EQ(probe->eggsLeft(), c.eggsLeft + (c.breaks ? 0 : 1));
        EXPECT_EQ(probe->isGridMoving(), !c.breaks) << "a broken lone egg leaves the grid where it is";
        expectInvariants();
    }
}

TEST_F(TimeTrialSceneTest, ColoursGoneFromTheFieldAreNotDealtOnceTheTopIsWithinTheFinalLine) {
    // `gridEggs()` returns a copy of the list, so eggs can be taken out of play inside the loop.
    for (engine::Sprite* egg : gridEggs()) {
        const int color = colorOfCode(eggColorCode(egg));
        if (egg->getPositionY() > probe->finalLineY() || color == 1 || color == 2) probe->removeEggFromPlay(egg);
    }
    std::set<int> onField;
    for (engine::Sprite* egg : gridEggs()) onField.insert(colorOfCode(eggColorCode(egg)));
    // The check is what updates the dealer's colours. With the top at or under the final line it
    // starts no descent.
    probe->gridCheck();
    EXPECT_EQ(probe->eggBatch()->getActionByTag(TimeTrialScene::TAG_MOVE_DOWN_ACTION), nullptr);
    const std::vector<int> dealt = probe->colorsDealt();
    EXPECT_EQ(std::set<int>(dealt.begin(), dealt.end()), onField);
    // The draw is random, so one result would prove little; 200 draws make a colour that should be
    // gone likely to show up.
    for (int i = 0; i < 200; ++i) EXPECT_TRUE(onField.count(probe->drawSpareEggColor()));

    // Firing an egg of a colour brings that colour back to the dealer.
    probe->loadColor(1);
    probe->onEggFired(probe->bulletEggs().front());
    const std::vector<int> again = probe->colorsDealt();
    EXPECT_NE(std::find(again.begin(), again.end(), 1), again.end());
}

TEST_F(TimeTrialSceneTest, BreakingAGroupThatLeavesOnlyTheCeilingFinishesAndHandsOver) {
    struct Call {
        GameSkills skill;
        long seconds;
        int rows, broken, dropped;
    };
    std::vector<Call> calls;
    // Records the hand-over and returns no scene, so the test scene stays on stage and can still
    // be inspected. The fixture's `TearDown()` clears the factory, which refers to the local
    // `calls`.
    SceneDirectory::createTimeTrialResultScene = [&calls](GameSkills skill, long seconds, int rows, int broken,
                                                          int dropped) -> engine::Scene* {
        calls.push_back({skill, seconds, rows, broken, dropped});
        return nullptr;
    };
    clearGrid();
    probe->topEggY() = probe->rowY(3);
    // Must come before `addOneRow()`: with the level's rows used up, the next row laid is the
    // ceiling. The two eggs of colour 4 put below it and the shot of the same colour then make a
    // group of three.
    probe->rowsLaid() = probe->totalRows();
    probe->addOneRow(1);
    probe->put(4, 0, 4);
    probe->put(4, 0, 5);
    probe->loadColor(4);
    probe->fireStraightUp();
    settle();

    EXPECT_TRUE(scene->isFinished());
    EXPECT_EQ(probe->eggsBroken(), 3);
    EXPECT_EQ(probe->eggsDropped(), 0);
    EXPECT_EQ(probe->rowsCleared(), 10);
    EXPECT_TRUE(probe->bulletEggs().empty()) << "the waiting eggs go with the finish";
    EXPECT_TRUE(probe->queueBatch()->getChildren().empty());
    EXPECT_TRUE(probe->eggBatch()->getChildren().empty()) << "the ceiling is taken away";
    EXPECT_FALSE(probe->clockRuns());
    EXPECT_FALSE(scene->isTouchEnabled());
    EXPECT_TRUE(probe->resultPending());
    const engine::Node* banner = scene->getChildByTag(TimeTrialScene::TAG_CLEARED);
    ASSERT_NE(banner, nullptr);
    for (int hud : {TimeTrialScene::TAG_TIME_LABEL, TimeTrialScene::TAG_PROGRESS_FLAG})
        EXPECT_GT(banner->getLocalZOrder(), scene->getChildByTag(hud)->getLocalZOrder())
            << "the banner covers the HUD it slides over, tag " << hud;

    // The clock has stopped, so this value stays put until the hand-over, which passes whole
    // seconds: 83.9 becomes 83.
    probe->playTime() = 83.9f;
    runFrames(110);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].skill, SKILL_HARD);
    EXPECT_EQ(calls[0].seconds, 83);
    EXPECT_EQ(calls[0].rows, 10);
    EXPECT_EQ(calls[0].broken, 3);
    EXPECT_EQ(calls[0].dropped, 0);
    EXPECT_FALSE(probe->resultPending());
}

TEST_F(TimeTrialSceneTest, TheBarAndItsFlagShowTheShareCleared) {
    struct Case {
        int eggsLeft;
        float percent;
    };
    // 200 left is more than the level's 133 and must not push the flag to the left of its start.
    // The flag travels 88 units from empty to full.
    for (const Case& c : {Case{200, 0}, Case{133, 0}, Case{0, 100}}) {
        probe->eggsLeft() = c.eggsLeft;
        probe->updatePlayingStatus();
        EXPECT_FLOAT_EQ(probe->progress(), c.percent) << c.eggsLeft;
        EXPECT_FLOAT_EQ(probe->progressFlag()->getPositionX(), c.percent / 100 * 88) << c.eggsLeft;
    }
}

TEST_F(TimeTrialSceneTest, TheClockCountsTheSlideIn) {
    // The fixture ran 100 frames, about 1.67 s. A clock that waited for the 1.5 s slide-in would
    // show only about 0.17 s, well outside the tolerance.
    EXPECT_NEAR(scene->getPlayTime(), 100.0f / 60, 0.11f);
    auto* label = static_cast<engine::Label*>(scene->getChildByTag(TimeTrialScene::TAG_TIME_LABEL));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getString(), TimeTrialRules::clockText(scene->getPlayTime()));
}

}  // namespace
