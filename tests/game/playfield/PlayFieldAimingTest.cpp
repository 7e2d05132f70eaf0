/*
 * Drives the play field's touch handlers directly and checks the aim, the guide pointer and
 * whether a shot leaves. A touch only places the aim point; the next frame takes it as the aim and
 * places the pointer, and a release fires only after that. This is why the tests run a frame
 * between touching and letting go. The last test replaces the fixed gestures with random ones and
 * checks the field's lists after every frame.
 */
#include <cmath>
#include <random>

#include "PlayFieldTestSupport.h"
#include "game/playfield/GuideWalk.h"

namespace game::testing {
namespace {

class PlayFieldAiming : public PlayFieldTest {};

TEST_F(PlayFieldAiming, DraggingKeepsTheEggBelowTheLaunchPointAndInsideTheLauncher) {
    start(SKILL_EASY, 0);
    const float h = static_cast<float>(probe->eggHeight());
    const engine::Vec2 slot = probe->launcherSlot()->getPosition();
    engine::Sprite* egg = probe->bulletEggs().front();
    const engine::Vec2 eggAt = egg->getPosition();
    engine::Touch* t = touch(1, slot.x, slot.y);
    field->onTouchBegan(t, nullptr);
    EXPECT_TRUE(probe->aim().isDragging);
    // The point lies too far right and too high, so both coordinates are clamped: x to maxX, y to
    // a quarter egg below the launch point.
    t->moveTo(field->convertToWorldSpace({500, 300}));
    field->onTouchMoved(t, nullptr);
    const engine::Vec2 expected{static_cast<float>(probe->aim().maxX), probe->aim().launchPoint.y - 0.25f * h};
    EXPECT_EQ(probe->aim().aimPoint, expected);
    // The egg shifts by as much as the aim point has moved from the launcher slot, so it keeps its
    // own offset from the slot.
    EXPECT_EQ(egg->getPosition(), eggAt + (expected - slot));
    // The opposite corner: x stops at minX and y at 0.
    t->moveTo(field->convertToWorldSpace({-50, -40}));
    field->onTouchMoved(t, nullptr);
    EXPECT_EQ(probe->aim().aimPoint, (engine::Vec2{static_cast<float>(probe->aim().minX), 0}));
}

TEST_F(PlayFieldAiming, ATouchLowBesideTheLauncherKeepsTheAim) {
    start(SKILL_EASY, 0);
    engine::Touch* aim = touch(1, 200, 300);
    field->onTouchBegan(aim, nullptr);
    // Cancelling ends the touch without firing and leaves the aim point where it was, for the low
    // touch to find.
    field->onTouchCancelled(aim, nullptr);
    engine::Touch* low = touch(2, 20, probe->aim().launchPoint.y + 0.2f * probe->eggHeight());
    field->onTouchBegan(low, nullptr);
    EXPECT_EQ(probe->aim().aimPoint, (engine::Vec2{200, 300}));
    EXPECT_FALSE(probe->aim().isAimSet);
    runFrames(1);  // the pointing aim is taken again by the frame
    // The release fires along the aim left by the first touch, as the low one never set its own.
    field->onTouchEnded(low, nullptr);
    EXPECT_TRUE(probe->flight().isFlying);
}

TEST_F(PlayFieldAiming, ATapReleasedBeforeAFrameIsDrawnDoesNotFire) {
    start(SKILL_EASY, 0);
    engine::Touch* tap = touch(1, 200, 300);
    field->onTouchBegan(tap, nullptr);
    field->onTouchEnded(tap, nullptr);
    EXPECT_FALSE(probe->flight().isFlying);
    engine::Touch* again = touch(2, 200, 300);
    field->onTouchBegan(again, nullptr);
    runFrames(1);
    field->onTouchEnded(again, nullptr);
    EXPECT_TRUE(probe->flight().isFlying);
    // Touch input is switched off by the shot and comes back once the launcher is loaded again.
    EXPECT_FALSE(field->isTouchEnabled());
    runFrames(16);  // the next egg has arced into the launcher
    EXPECT_TRUE(field->isTouchEnabled());
}

TEST_F(PlayFieldAiming, TheGuideEndsAtTheFirstEggAndOnlyThenShows) {
    start(SKILL_EASY, 0);
    probe->aim().aimPoint = {160, 300};  // straight up
    runFrames(1);
    EXPECT_FALSE(probe->aim().pointerShown);  // nothing met: the walk ends at the top
    engine::Sprite* egg = field->put(1, 1, 5);
    runFrames(1);
    EXPECT_TRUE(probe->aim().pointerShown);
    const engine::Vec2 p = probe->aimPointer()->getPosition();
    EXPECT_FLOAT_EQ(p.x, 160);
    // Two centres this close count as contact for the guide.
    const double reach = 1.1 * probe->collisionDiameter();
    EXPECT_LT(p.distance(egg->getPosition()), reach);
    // The walk advances in steps of a quarter egg. The pointer's place is within reach of the egg
    // and the point one step below is not, so the walk stopped at the first contact.
    EXPECT_GE((p - engine::Vec2{0, 0.25f * probe->eggHeight()}).distance(egg->getPosition()), reach);
}

TEST_F(PlayFieldAiming, TheLightBonusFollowsFiveBouncesAndPointsAtTheSixth) {
    start(SKILL_EASY, 0);
    const engine::Vec2 l = probe->aim().launchPoint;
    // Slope is sideways travel per unit of height, so 0 is straight up and 4 is a flat path that
    // meets the walls often.
    probe->aim().aimPoint = {l.x + 200, l.y + 50.5f};  // slope 4: many bounces before the top
    runFrames(1);
    ASSERT_FLOAT_EQ(probe->aim().shotSlope, 4);
    // The same walk is repeated here by hand with the field's own measures and no eggs. The slope
    // asserted above must match the one used here, or the bounce points would differ.
    GuideWalkInput in;
    in.start = probe->launcherSlot()->getPosition();
    in.slope = 4;
    in.step = 0.25f * probe->eggHeight();
    in.wallMargin = probe->eggSpan();
    in.fieldWidth = 320;
    in.hitDistance = 1.1 * probe->collisionDiameter();
    in.ceilingY = 480;
    std::vector<engine::Vec2> bounces;
    for (int i = 0; i < 6; ++i) {
        // Each round runs to the next wall, then starts from there with the slope mirrored.
        // Reaching the top instead would leave no bounce to record, hence the assertion.
        const GuideWalkResult walk = walkGuide(in, {});
        ASSERT_EQ(walk.end, GuideWalkResult::End::WALL) << i;
        bounces.push_back(walk.point);
        in.start = walk.point;
        in.slope = -in.slope;
    }
    // Without the bonus the pointer stops at the first wall, index 0; with it, at index 5, the
    // sixth.
    EXPECT_EQ(probe->aimPointer()->getPosition(), bounces[0]);
    field->lightBonus = true;
    runFrames(1);
    EXPECT_EQ(probe->aimPointer()->getPosition(), bounces[5]);
}

TEST_F(PlayFieldAiming, NoTouchSequenceBreaksTheLists) {
    start(SKILL_NORMAL, 95);
    // The fixed seed repeats the same gestures on every run with the same standard library, so a
    // frame number from a failure can be reached again.
    std::mt19937 random(7);
    // The ranges reach 100 units past each side of the 320 by 480 field, so touches outside it are
    // tried too.
    std::uniform_real_distribution<float> x(-100, 420), y(-100, 580);
    std::vector<engine::Touch*> down(3, nullptr);
    for (int frame = 0; frame < 900; ++frame) {
        const int finger = static_cast<int>(random() % 3);
        // A reference into the array, so that starting or ending a touch below updates the
        // finger's entry.
        engine::Touch*& t = down[static_cast<size_t>(finger)];
        const int action = static_cast<int>(random() % 4);
        if (!t) {
            t = touch(finger + 1, x(random), y(random));
            // The touch is kept even when input is off and the field is not told. Its later moves
            // and its end are still delivered, so the handlers also meet touches they never saw
            // begin.
            if (field->isTouchEnabled()) field->onTouchBegan(t, nullptr);
        } else if (action < 2) {
            // Actions 0 and 1 move the finger, 2 lifts it and 3 cancels it: half the steps for a
            // held finger are moves.
            t->moveTo({x(random), y(random)});
            field->onTouchMoved(t, nullptr);
        } else {
            if (action == 2)
                field->onTouchEnded(t, nullptr);
            else
                field->onTouchCancelled(t, nullptr);
            t = nullptr;
        }
        runFrames(1);
        std::string why;
        ASSERT_TRUE(field->checkInvariants(&why)) << "frame " << frame << ": " << why;
    }
}

}  // namespace
}  // namespace game::testing
