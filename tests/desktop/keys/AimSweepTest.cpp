#include <gtest/gtest.h>

#include <cmath>

#include "desktop/keys/AimSweep.h"

namespace desktop {
namespace {

constexpr float kFrame = 1.0f / 60;

float angleAfterHolding(AimSweep& aim, int direction, int frames) {
    aim.hold(direction, true);
    for (int i = 0; i < frames; ++i) aim.advance(kFrame);
    aim.hold(direction, false);
    return aim.angle();
}

TEST(AimSweep, TurnsSlowlyAtFirstFasterWhenHeldAndStopsAtTheLimit) {
    AimSweep aim;
    const float firstTenth = angleAfterHolding(aim, +1, 6);
    EXPECT_NEAR(firstTenth, AimSweep::START_SPEED * 0.1f, 0.01f);
    aim.setAngle(-AimSweep::MAX_ANGLE);  // room for a long sweep
    aim.hold(+1, true);
    for (int i = 0; i < 60; ++i) aim.advance(kFrame);
    const float before = aim.angle();
    for (int i = 0; i < 6; ++i) aim.advance(kFrame);
    EXPECT_GT(aim.angle() - before, 2 * firstTenth);  // a tenth of a second, a second into the hold
    aim.releaseAll();
    EXPECT_FALSE(aim.advance(kFrame));

    EXPECT_FLOAT_EQ(angleAfterHolding(aim, -1, 600), -AimSweep::MAX_ANGLE);
    // Both keys held cancel out.
    aim.hold(-1, true);
    aim.hold(+1, true);
    EXPECT_FALSE(aim.advance(kFrame));
}

TEST(AimSweep, ThePressPointsAlongTheAimInsideTheFieldAndAboveThePointingLine) {
    const engine::Vec2 launch{160, 60};
    const engine::Size field{320, 480};
    const float pointing = 14;
    for (float angle : {0.0f, 0.3f, -0.7f, 1.0f, -AimSweep::MAX_ANGLE, AimSweep::MAX_ANGLE}) {
        const engine::Vec2 p = pointingTouchPoint(launch, pointing, angle, field);
        EXPECT_GT(p.y - launch.y, pointing) << angle;
        EXPECT_GE(p.x, 0) << angle;
        EXPECT_LE(p.x, field.width) << angle;
        // The slope a pointing aim takes from whole-unit offsets stays within a degree of the angle.
        const float slope = std::trunc(p.x - launch.x) / std::trunc(p.y - launch.y);
        EXPECT_NEAR(std::atan(slope), angle, 0.02f) << angle;
    }
}

}  // namespace
}  // namespace desktop
