#pragma once

#include <string>
#include <vector>

#include "engine/core/Geometry.h"

namespace engine {
class Director;
}

// The screen geometry fixed at launch. Scenes keep laying out in 320 × 480; the design
// resolution is 320 × c and every scene's root layer is scaled and shifted to fit it.
struct AppGeometry {
    engine::Size designSize;         // 320 × c
    float absoluteContentScale = 1;  // GlobalConstant::ABSOLUTE_CONTENT_SCALE
    float layerAdjustPosY = 0;       // GlobalConstant::layerAdjustPosY
};

// Pictures are drawn at half their pixel size.
inline constexpr float APP_CONTENT_SCALE_FACTOR = 2.0f;
// Taller screens get bands rather than a taller field.
inline constexpr float APP_MAX_DESIGN_HEIGHT = 568.0f;

// From the device frame in pixels. A frame without area is taken as 640 × 960.
AppGeometry computeGeometry(float frameWidth, float frameHeight);

// Sets the two globals, the content scale factor and the show-all design resolution.
void applyGeometry(const AppGeometry& geometry, engine::Director& director);
// computeGeometry of the view's frame size, then applyGeometry.
AppGeometry applyLaunchGeometry(engine::Director& director);

// The resource folders in search order.
const std::vector<std::string>& resourceSearchPaths();
// Replaces the engine's search paths by resourceSearchPaths(), each below `root` when given.
void applyResourceSearchPaths(const std::string& root = "");
