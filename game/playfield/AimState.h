#pragma once

#include <json/value.h>

#include "engine/core/Vec2.h"

// Aiming with the band: where the finger points, the slope it gives, the side limits of the
// pulled-back egg and the trajectory guide's progress. Positions are the scene's own.
struct AimState {
    int touchTarget = 25;
    engine::Vec2 aimPoint;
    engine::Vec2 launchPoint;
    int minX = 0;
    int maxX = 0;
    float shotSlope = 0;
    bool isAimSet = false;
    bool isDragging = false;
    bool isAiming = false;
    bool isGuideBusy = false;
    bool guideBounced = false;
    engine::Vec2 bouncePoint;
    bool pointerShown = false;
    // The band is drawn stretched to the pulled-back egg (else slack); set by the aim's step.
    bool bandStretched = false;
    // The finger that owns the current touch; the others are taken and ignored.
    int activeTouchId = -1;

    // What a new game starts from.
    void clearAim() {
        isAimSet = isDragging = isGuideBusy = guideBounced = false;
        aimPoint = engine::Vec2{0, 0};
    }
    void dump(Json::Value& play) const {
        play["isAiming"] = isAiming;
        play["isAimSet"] = isAimSet;
        play["isDragging"] = isDragging;
        play["pointerShown"] = pointerShown;
        play["aimPoint"] = point(aimPoint);
        play["launchPoint"] = point(launchPoint);
        play["aimMinX"] = minX;
        play["aimMaxX"] = maxX;
        play["shotSlope"] = shotSlope;
    }

private:
    static Json::Value point(const engine::Vec2& p) {
        Json::Value v(Json::arrayValue);
        v.append(p.x);
        v.append(p.y);
        return v;
    }
};
