#include "desktop/keys/AimSweep.h"

#include <algorithm>
#include <cmath>

namespace desktop {
namespace {

// A long lever: a degree of turn moves the point by two to three units.
constexpr float kReach = 150;
// Clear of the pointing threshold and of the field's edges, where rounding would bite.
constexpr float kMargin = 3;

}  // namespace

void AimSweep::hold(int direction, bool down) {
    const int before = this->direction();
    if (direction < 0) _left = down;
    if (direction > 0) _right = down;
    if (this->direction() != before) _heldSeconds = 0;
}

void AimSweep::releaseAll() {
    _left = _right = false;
    _heldSeconds = 0;
}

bool AimSweep::advance(float seconds) {
    const int turn = direction();
    if (turn == 0 || seconds <= 0) return false;
    const float speed = std::min(TOP_SPEED, START_SPEED + SPEED_GAIN * _heldSeconds);
    _heldSeconds += seconds;
    const float before = _angle;
    setAngle(_angle + static_cast<float>(turn) * speed * seconds);
    return _angle != before;
}

void AimSweep::setAngle(float angle) {
    _angle = std::clamp(std::isfinite(angle) ? angle : 0.0f, -MAX_ANGLE, MAX_ANGLE);
}

engine::Vec2 pointingTouchPoint(const engine::Vec2& launch, float pointingHeight, float angle,
                                const engine::Size& field) {
    const float dx = std::sin(angle), dy = std::cos(angle);
    // As far along the aim as fits: the reach, the side walls, the top of the field.
    float reach = kReach;
    if (dx > 0) reach = std::min(reach, (field.width - kMargin - launch.x) / dx);
    if (dx < 0) reach = std::min(reach, (launch.x - kMargin) / -dx);
    reach = std::min(reach, (field.height - kMargin - launch.y) / dy);
    // Never so low that the press would stop counting as pointing.
    const float lowest = pointingHeight + kMargin;
    engine::Vec2 point{launch.x + dx * reach, launch.y + dy * reach};
    if (point.y - launch.y < lowest) point = {launch.x + dx / dy * lowest, launch.y + lowest};
    return point;
}

}  // namespace desktop
