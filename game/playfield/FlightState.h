#pragma once

#include <json/value.h>

#include "engine/core/RefPtr.h"
#include "engine/core/Vec2.h"
#include "engine/scene/Sprite.h"
#include "game/playfield/EggCode.h"

// The shot in the air, from the release to the settle: the egg and the egg it touched (both held
// while set, so that a game over taking them out of play cannot free them mid-shot), the wall it
// last bounced off and the contact test's points.
struct FlightState {
    engine::RefPtr<engine::Sprite> egg;
    engine::RefPtr<engine::Sprite> hitEgg;
    bool isFlying = false;
    bool hasLanded = false;
    bool hasTouched = false;
    bool bouncedThisStep = false;
    // A bounce is armed again once the egg has come back near the middle.
    bool wallArmed = true;
    int lastWall = 1;  // 1 none, 2 left, 3 right
    engine::Vec2 wallHitPoint;
    engine::Vec2 probeEnd;  // grid coordinates
    engine::Vec2 contactPoint;
    int bombColor = eggcode::NO_COLOR;

    // The flags a new game starts from (the egg pointers stay until the next shot).
    void clearShot() { isFlying = hasLanded = hasTouched = bouncedThisStep = false; }
    // The egg in flight while a shot flies, else null.
    engine::Sprite* flyingEgg() const { return isFlying ? egg.get() : nullptr; }
    void dump(Json::Value& play) const {
        play["isFlying"] = isFlying;
        play["lastWall"] = lastWall;
        play["bombColor"] = bombColor;
    }
};
