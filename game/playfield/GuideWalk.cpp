/*
 * Steps a point up along the slope and tests each new place against the side walls, then the eggs,
 * then the ceiling, returning at the first that applies. The start itself is not tested.
 */
#include "game/playfield/GuideWalk.h"

#include <cmath>

GuideWalkResult walkGuide(const GuideWalkInput& in, std::span<const engine::Vec2> eggs) {
    GuideWalkResult result;
    const float k = in.slope;
    // Splits the step so that its length along the slope stays the same: step 5 at slope 0.75
    // gives dy 4 and dx 3.
    const float dy = std::sqrt(in.step * in.step / (1 + k * k));
    const float m = in.wallMargin;
    const float rightWall = in.fieldWidth - m;
    const float absK = std::fabs(k);
    const double reachSquared = in.hitDistance * in.hitDistance;
    float x = in.start.x, y = in.start.y;
    // A degenerate step (no height) could never end: stop at the start.
    if (!(dy > 0) || !std::isfinite(dy)) {
        result.point = result.previous = in.start;
        return result;
    }
    for (;;) {
        const engine::Vec2 previous{x, y};
        x += k * dy;
        y += dy;
        result.previous = previous;
        if (x < m || x > rightWall) {
            const float wallX = x < m ? m : rightWall;
            const float overshoot = x < m ? m - x : x - rightWall;
            result.end = GuideWalkResult::End::WALL;
            result.point = {wallX, absK > 0 ? y + overshoot / absK : y};
            return result;
        }
        const double px = x, py = static_cast<double>(y) - in.gridY;
        // The first egg in list order within reach ends the walk, even if a later one is nearer.
        for (size_t i = 0; i < eggs.size(); ++i) {
            const double ex = px - eggs[i].x, ey = py - eggs[i].y;
            if (ex * ex + ey * ey < reachSquared) {
                result.end = GuideWalkResult::End::EGG;
                result.point = {x, y};
                result.eggIndex = static_cast<int>(i);
                return result;
            }
        }
        // Tested last, so a wall or an egg met on the same step wins over the ceiling.
        if (y >= in.ceilingY) {
            result.end = GuideWalkResult::End::CEILING;
            result.point = {x, y};
            return result;
        }
    }
}
