/*
 * Runs cubic curve actions on the fixture's node and compares its position with points worked out
 * by hand. One curve serves all the tests: BezierTo reads it as absolute coordinates, BezierBy as
 * offsets from the start. Two tests step whole frames; the other calls the actions directly to pin
 * down both ends.
 */
#include <gtest/gtest.h>

#include "ActionTestSupport.h"
#include "engine/action/Actions.h"

namespace engine {
namespace {

using testing::ActionTest;

class Beziers : public ActionTest {};

// The end point comes first, then the control points: C1 is (10, 80) and C2 is (70, 120) in the
// sums below.
const BezierConfig kCurve{{90, 10}, {10, 80}, {70, 120}};

TEST_F(Beziers, BezierToStartsAndEndsExactlyOnItsEndPoints) {
    node->setPosition(-3.3f, 7.7f);
    node->runAction(BezierTo::create(1, kCurve));
    stepFrames(30);
    // At t = 1/2 a cubic is at (P0 + 3 C1 + 3 C2 + P3) / 8.
    EXPECT_NEAR(node->getPositionX(), (-3.3f + 3 * 10 + 3 * 70 + 90) / 8, 1e-3);
    EXPECT_NEAR(node->getPositionY(), (7.7f + 3 * 80 + 3 * 120 + 10) / 8, 1e-3);
    stepFrames(30);
    // Compared exactly, so the rounding left by a start such as -3.3 must not show at the end.
    EXPECT_EQ(node->getPosition(), kCurve.endPosition);
}

TEST_F(Beziers, ProgressZeroAndOneAreExactlyTheEndPoints) {
    const Vec2 start{-3.3f, 7.7f};
    struct Case {
        RefPtr<ActionInterval> curve;
        Vec2 end;
    };
    const Case cases[] = {{BezierTo::create(1, kCurve), kCurve.endPosition},
                          {BezierBy::create(1, kCurve), start + kCurve.endPosition}};
    for (const Case& c : cases) {
        node->setPosition(start);
        c.curve->startWithTarget(node.get());
        c.curve->update(0);
        EXPECT_EQ(node->getPosition(), start);
        c.curve->update(1);
        EXPECT_EQ(node->getPosition(), c.end);
        c.curve->stop();
    }
}

TEST_F(Beziers, BezierByIsRelativeAndItsReverseComesBackTheSameWay) {
    node->setPosition(100, 100);
    RefPtr<BezierBy> there = BezierBy::create(0.5f, kCurve);
    node->runAction(Sequence::create(there->clone(), there->reverse()));
    stepFrames(15);
    const Vec2 outward = node->getPosition();
    stepFrames(15);
    // 100 + 90, the start plus the curve's end offset.
    EXPECT_NEAR(node->getPositionX(), 190, 1e-3);  // the way back has just begun
    EXPECT_NEAR(node->getPositionY(), 110, 1e-3);
    stepFrames(15);
    EXPECT_NEAR(node->getPositionX(), outward.x, 1e-3);  // halfway back is halfway out
    EXPECT_NEAR(node->getPositionY(), outward.y, 1e-3);
    stepFrames(15);
    EXPECT_NEAR(node->getPositionX(), 100, 1e-3);
    EXPECT_NEAR(node->getPositionY(), 100, 1e-3);
}

}  // namespace
}  // namespace engine
