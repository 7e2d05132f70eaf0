#pragma once

#include "engine/core/Geometry.h"
#include "engine/core/Vec2.h"

namespace desktop {

// The aim the arrow keys sweep: an angle from straight up (radians, right positive) that turns
// while a key is held, slowly at first for fine aiming and faster the longer it is held.
class AimSweep {
public:
    static constexpr float START_SPEED = 0.6f;  // radians per second when a key goes down
    static constexpr float TOP_SPEED = 2.0f;
    static constexpr float SPEED_GAIN = 1.4f;  // radians per second, per second held
    static constexpr float MAX_ANGLE = 1.35f;  // about 77 degrees: flatter aims only hit the walls

    // -1 for the left key, +1 for the right one.
    void hold(int direction, bool down);
    void releaseAll();
    bool isSweeping() const { return direction() != 0; }

    // Turns the aim by what `seconds` of holding give; true when the angle changed.
    bool advance(float seconds);
    float angle() const { return _angle; }
    void setAngle(float angle);

private:
    int direction() const { return (_right ? 1 : 0) - (_left ? 1 : 0); }

    bool _left = false, _right = false;
    float _angle = 0;
    float _heldSeconds = 0;
};

// The point a finger presses to point the aim at `angle` from `launch`: far enough above it to
// count as pointing (`pointingHeight`), inside the field's width, and far enough away that a
// small turn still moves it by whole units (the aim is taken from whole-unit offsets).
engine::Vec2 pointingTouchPoint(const engine::Vec2& launch, float pointingHeight, float angle,
                                const engine::Size& field);

}  // namespace desktop
