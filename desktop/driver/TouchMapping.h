#pragma once

#include "engine/core/Vec2.h"

namespace engine {
class View;
}

namespace driver {

// A script's point in design units of the view (y up) as the frame pixel (top-left origin,
// y down) a finger would touch there, letterbox bands included.
engine::Vec2 designToFramePixel(const engine::View& view, const engine::Vec2& designPoint);

}  // namespace driver
