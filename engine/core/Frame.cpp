/*
 * Keeps the frame count, 0 until the first `beginFrame`, and the picture scale as process-wide
 * state.
 */
#include "engine/core/Frame.h"

namespace engine {
namespace {
uint64_t gFrame = 0;
float gContentScale = 1.0f;
}  // namespace

uint64_t currentFrame() { return gFrame; }
void beginFrame() { ++gFrame; }

float contentScaleFactor() { return gContentScale; }
void setContentScaleFactor(float scale) {
    // A zero, negative or NaN scale leaves the previous one in place.
    if (scale > 0) gContentScale = scale;
}

}  // namespace engine
