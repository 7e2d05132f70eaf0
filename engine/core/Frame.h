#pragma once

#include <cstdint>

namespace engine {

// The number of the logic frame in progress. The director starts a frame before anything
// else runs in it; the scheduler and the action manager use it so that what is armed or
// started in frame N first runs in frame N+1.
uint64_t currentFrame();
void beginFrame();

// Pixels per scene unit of the pictures (2.0 for pictures authored at twice the unit size).
float contentScaleFactor();
void setContentScaleFactor(float scale);

}  // namespace engine
