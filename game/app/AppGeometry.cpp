/*
 * Turns a device frame into a design size 320 wide, plus a scale and a vertical shift for the
 * scenes. computeGeometry only calculates and applyGeometry writes the result to the globals and
 * the director, so a caller can pass a frame other than the view's. The resource search paths are
 * set separately.
 */
#include "game/app/AppGeometry.h"

#include "engine/director/Director.h"
#include "engine/resource/FileUtils.h"
#include "game/app/GameManager.h"
#include "game/app/GlobalConstant.h"

namespace {

constexpr float kDesignWidth = GameManager::designResolutionSize.width;
constexpr float kFieldHeight = GameManager::designResolutionSize.height;
constexpr float kScaledAspectLimit = 1.5f;

}  // namespace

// The negated tests also catch NaN; the substitute frame has positive sides, so the call repeats
// only once.
AppGeometry computeGeometry(float frameWidth, float frameHeight) {
    // Without an area the ratio is undefined; the plain 2:3 frame gives the unscaled field.
    if (!(frameWidth > 0) || !(frameHeight > 0)) return computeGeometry(640, 960);

    const float ratio = frameHeight / frameWidth;
    // The frame's height in design units: 640 × 1136 gives 568.
    float c = (frameHeight * kDesignWidth) / frameWidth;
    AppGeometry geometry;
    if (ratio <= kScaledAspectLimit) {
        // Squat frames shrink the field: 768 × 1024 gives c = 426.7, scale 0.89 and shift 3 - 26.7
        // = -23.7.
        geometry.absoluteContentScale = c / kFieldHeight;
        geometry.layerAdjustPosY = 3 + (c - kFieldHeight) * 0.5f;
    } else {
        // Tall frames keep scale 1: 1080 × 2340 gives c = 693.3, cut to 568, and shift 88.
        if (c >= APP_MAX_DESIGN_HEIGHT) c = APP_MAX_DESIGN_HEIGHT;
        geometry.layerAdjustPosY = c - kFieldHeight;
        geometry.absoluteContentScale = 1.0f;
    }
    geometry.designSize = {kDesignWidth, c};
    return geometry;
}

void applyGeometry(const AppGeometry& geometry, engine::Director& director) {
    GlobalConstant::ABSOLUTE_CONTENT_SCALE = geometry.absoluteContentScale;
    GlobalConstant::layerAdjustPosY = geometry.layerAdjustPosY;
    director.setContentScaleFactor(APP_CONTENT_SCALE_FACTOR);
    director.getView().setDesignResolutionSize(geometry.designSize.width, geometry.designSize.height,
                                               engine::ResolutionPolicy::SHOW_ALL);
}

AppGeometry applyLaunchGeometry(engine::Director& director) {
    const engine::Size frame = director.getView().getFrameSize();
    AppGeometry geometry = computeGeometry(frame.width, frame.height);
    applyGeometry(geometry, director);
    return geometry;
}

const std::vector<std::string>& resourceSearchPaths() {
    static const std::vector<std::string> paths = {"allImages", "background", "texture",
                                                   "common",    "sound",      "fonts"};
    return paths;
}

void applyResourceSearchPaths(const std::string& root) {
    std::vector<std::string> paths;
    for (const std::string& folder : resourceSearchPaths()) {
        if (root.empty()) {
            paths.push_back(folder);
        } else {
            std::string path = root;
            // "res" and "res/" both give "res/allImages"; back() needs the non-empty root this
            // branch ensures.
            if (path.back() != '/') path += '/';
            paths.push_back(path.append(folder));
        }
    }
    engine::FileUtils::shared().setSearchPaths(std::move(paths));
}
