/*
 * Counts how often repeated actions run their call-back, or how far they move the node, over a
 * known number of frames. Most rounds pair a delay with the fixture's counter, so the total shows
 * whether time is lost between rounds. The last test covers Speed, which changes the pace of one
 * action.
 */
#include <gtest/gtest.h>

#include "ActionTestSupport.h"
#include "engine/action/Actions.h"

namespace engine {
namespace {

using testing::ActionTest;

class Repeats : public ActionTest {
protected:
    CallFunc* count() {
        // Raises the fixture's own counter, so every action made here adds to the same total.
        return CallFunc::create([this] { ++calls; });
    }
    int calls = 0;
};

TEST_F(Repeats, RepeatForeverCarriesTheSurplusIntoTheNextRoundSoItDoesNotDrift) {
    // A round of 0.025 s is a frame and a half: two rounds every three frames.
    node->runAction(RepeatForever::create(Sequence::create(DelayTime::create(0.025f), count())));
    stepFrames(60);
    EXPECT_EQ(calls, 40);
    stepFrames(600);
    // 660 frames at one and a half a round make 440. Dropping the surplus would stretch each round
    // to two frames and give 330.
    EXPECT_EQ(calls, 440);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
}

TEST_F(Repeats, RepeatForeverRestartsFromWhereTheLastRoundEnded) {
    node->runAction(RepeatForever::create(MoveBy::create(0.25f, {10, 0})));
    stepFrames(600);
    // 600 frames are 10 seconds, or 40 rounds of 10 units each.
    EXPECT_NEAR(node->getPositionX(), 400, 1e-2);
}

TEST_F(Repeats, RepeatForeverOfAnInstantRunsOnceAFrame) {
    node->runAction(RepeatForever::create(count()));
    stepFrames(5);
    EXPECT_EQ(calls, 5);
}

TEST_F(Repeats, RepeatRunsItsTimesAndEnds) {
    node->runAction(Repeat::create(Sequence::create(DelayTime::create(0.1f), count()), 3));
    // Rounds end on frames 6, 12 and 18, so frame 17 has seen two and the third is one frame away.
    stepFrames(17);
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    stepFrames(1);
    EXPECT_EQ(calls, 3);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    stepFrames(10);
    EXPECT_EQ(calls, 3);
}

TEST_F(Repeats, RepeatOfAnInstantRunsAllItsTimesInOneStep) {
    node->runAction(Repeat::create(count(), 4));
    stepFrames(1);
    EXPECT_EQ(calls, 4);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(Repeats, RepeatZeroTimesDoesNothing) {
    node->runAction(Repeat::create(count(), 0));
    stepFrames(1);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(Repeats, StopByTagEndsALoop) {
    node->runAction(RepeatForever::create(Sequence::create(DelayTime::create(0.05f), count())))->setTag(3);
    node->runAction(MoveBy::create(1, {60, 0}));
    stepFrames(30);
    // 0.05 s is three frames, so 30 frames hold ten rounds.
    EXPECT_EQ(calls, 10);
    node->stopActionByTag(3);
    stepFrames(30);
    EXPECT_EQ(calls, 10);
    EXPECT_NEAR(node->getPositionX(), 60, 1e-3);
}

TEST_F(Repeats, SpeedScalesTheTimeOfItsAction) {
    node->runAction(Speed::create(MoveBy::create(1, {60, 0}), 2));
    EXPECT_EQ(framesUntilIdle(), 30);
    EXPECT_EQ(node->getPositionX(), 60);
}

}  // namespace
}  // namespace engine
