#pragma once

#include "engine/core/Geometry.h"
#include "engine/core/Vec2.h"
#include "game/playfield/EggGrid.h"

// What a player can see of a play field, read in one go: enough for the autoplayer to choose an
// aim and to know when it may fire, nothing it could change. The lists stay the field's own and
// are valid until the field next changes.
struct PlayFieldView {
    // Touch input is on, no shot flies, nothing moves the field, the play goes on, an egg is loaded.
    bool mayFire = false;
    // A drawn frame has taken the current touch's aim.
    bool isAimSet = false;
    const EggList* eggs = nullptr;   // every egg in play
    const EggList* queue = nullptr;  // the launcher, loaded egg first
    engine::Size screenSize;
    engine::Vec2 launchPoint;
    float pointingHeight = 0;  // how far above the launch point a touch points
    int aimMinX = 0;
    int aimMaxX = 0;
    float eggHeight = 0;
    float eggSpan = 0;
    float neighbourDistance = 0;
    float collisionDiameter = 0;
    float gridY = 0;
    float breakTopLimitY = 0;  // eggs at or above this screen y never break

    bool isLauncherEgg(const engine::Sprite* egg) const { return queue && queue->contains(egg); }
};
