#pragma once

#include <span>

#include "engine/core/Vec2.h"

// One straight walk of the aiming guide: quarter-egg steps along the slope until the path passes
// a side wall, comes near an egg or reaches the ceiling.
struct GuideWalkInput {
    engine::Vec2 start;  // scene coordinates
    float slope = 0;     // dx / dy
    float step = 0;      // length of one step
    float wallMargin = 0;  // the walls stand this far inside 0 … fieldWidth
    float fieldWidth = 0;
    float gridY = 0;  // egg places are in grid coordinates, the walk in the scene's
    double hitDistance = 0;
    float ceilingY = 0;
};

struct GuideWalkResult {
    enum class End { WALL, EGG, CEILING };
    End end = End::CEILING;
    engine::Vec2 point;     // the bounce point, or the step that met the egg or the ceiling
    engine::Vec2 previous;  // the step before `point`
    int eggIndex = -1;      // index into the egg places for End::EGG
};

GuideWalkResult walkGuide(const GuideWalkInput& in, std::span<const engine::Vec2> eggs);
