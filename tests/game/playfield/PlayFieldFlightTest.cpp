/*
 * Fires eggs at a chosen slope, without touches, and follows them frame by frame through rising,
 * bouncing, contact and stopping at the top. fireWithSlope starts the flight, each frame moves the
 * egg one step, and the flight state tells which wall or egg was met. Some tests move the egg or
 * change the slope in mid-flight to set up a case exactly.
 */
#include "PlayFieldTestSupport.h"

namespace game::testing {
namespace {

class PlayFieldFlight : public PlayFieldTest {};

TEST_F(PlayFieldFlight, AStraightShotRisesEightTenthsOfAnEggPerFrame) {
    start(SKILL_EASY, 0);
    field->fireWithSlope(0);
    engine::Sprite* egg = probe->flight().egg.get();
    const engine::Vec2 at = egg->getPosition();
    const float step = 0.8f * probe->eggHeight();
    for (int frame = 1; frame <= 10; ++frame) {
        runFrames(1);
        EXPECT_FLOAT_EQ(egg->getPositionX(), at.x);
        EXPECT_NEAR(egg->getPositionY(), at.y + static_cast<float>(frame) * step, 1e-3) << frame;
    }
    // No wall was met, so the value from the start of the flight is unchanged.
    EXPECT_EQ(probe->flight().lastWall, 1);
}

TEST_F(PlayFieldFlight, TheLeftWallBouncesOnceUntilTheCentreBand) {
    start(SKILL_EASY, 0);
    field->fireWithSlope(-2);
    engine::Sprite* egg = probe->flight().egg.get();
    const float m = probe->eggSpan();
    float yBefore = 0;
    int frames = 0;
    // Runs until a wall is recorded, 60 frames at most, so that a missing bounce fails the test
    // and does not hang it. yBefore ends up as the height just before the bounce frame.
    while (probe->flight().lastWall == 1 && frames++ < 60) {
        yBefore = egg->getPositionY();
        runFrames(1);
    }
    ASSERT_EQ(probe->flight().lastWall, 2);
    // The bounce puts the egg exactly on the margin, drops the fraction of its height and reverses
    // the slope.
    EXPECT_FLOAT_EQ(egg->getPositionX(), m);
    EXPECT_FLOAT_EQ(egg->getPositionY(), std::trunc(yBefore));  // the bounce step keeps y
    EXPECT_FLOAT_EQ(probe->aim().shotSlope, 2);
    EXPECT_FALSE(probe->flight().wallArmed);
    // Heading for the wall again before passing the centre: no second bounce.
    probe->aim().shotSlope = -2;
    // Already 10 units past the margin and heading further left, the egg must keep going, neither
    // turned nor pushed back.
    egg->setPosition(m - 10, egg->getPositionY());
    runFrames(1);
    EXPECT_FLOAT_EQ(probe->aim().shotSlope, -2);
    EXPECT_LT(egg->getPositionX(), m - 10);
}

TEST_F(PlayFieldFlight, ContactAtASubStepPointIsRecordedButNotAtTheFullStep) {
    struct Case {
        float eggAbove;
        bool subStep;
    };
    // At 30 units the target is within reach at the first tenth of the step, so that point is
    // recorded. At 54.5 it is reached only by the full step: the egg is noted but the contact
    // point stays at zero.
    for (const Case c : {Case{30, true}, Case{54.5f, false}}) {
        start(SKILL_EASY, 0);
        engine::Sprite* target = field->put(1, 0, 0);
        // Both eggs share x = 168, so their distance is purely vertical and the case's number sets
        // it exactly.
        target->setPosition(168, 150 + c.eggAbove);
        field->fireWithSlope(0);
        probe->flight().egg->setPosition(168, 150);
        runFrames(1);
        EXPECT_EQ(probe->flight().hitEgg, target);
        if (c.subStep)
            EXPECT_NEAR(probe->flight().contactPoint.distance({168, 150 + 0.1f * 0.8f * probe->eggHeight()}), 0, 1e-3);
        else
            EXPECT_EQ(probe->flight().contactPoint, (engine::Vec2{0, 0}));
        runFrames(2);  // the settle sequence
        EXPECT_FALSE(probe->flight().isFlying);
        expectInvariants();
        director().reset();
    }
}

TEST_F(PlayFieldFlight, AShotThatMeetsNothingStopsAtTheTopAsAMiss) {
    start(SKILL_EASY, 0);
    field->fireWithSlope(0);
    engine::Sprite* egg = probe->flight().egg.get();
    // Forty frames are enough for the egg to reach the top and stop there.
    runFrames(40);
    EXPECT_FALSE(probe->flight().isFlying);
    // Even a miss joins the field's eggs, so the lists must still agree afterwards.
    EXPECT_EQ(egg->getParent(), probe->eggBatch());
    EXPECT_FLOAT_EQ(egg->getPositionY(), 480);
    EXPECT_EQ(field->missed, 1);
    expectInvariants();
}

}  // namespace
}  // namespace game::testing
