#pragma once

#include "engine/core/Geometry.h"

namespace engine {

// How the design resolution is fitted into the device frame.
enum class ResolutionPolicy {
    SHOW_ALL,      // uniform scale, everything visible, bars where the aspect differs
    NO_BORDER,     // uniform scale filling the frame, edges cut off
    EXACT_FIT,     // stretched to the frame
    FIXED_WIDTH,   // design width kept, design height follows the frame's aspect
    FIXED_HEIGHT,  // design height kept, design width follows the frame's aspect
};

// The device frame (pixels) and the design resolution (scene units) with the mapping between them.
class View {
public:
    void setFrameSize(const Size& pixels);
    const Size& getFrameSize() const { return _frameSize; }

    void setDesignResolutionSize(float width, float height, ResolutionPolicy policy);
    const Size& getDesignResolutionSize() const { return _designSize; }
    ResolutionPolicy getResolutionPolicy() const { return _policy; }

    float getScaleX() const { return _scaleX; }
    float getScaleY() const { return _scaleY; }
    // The frame area the design resolution is drawn to, in pixels from the frame's top-left.
    const Rect& getViewportRect() const { return _viewport; }
    // The part of the design resolution a player sees, in scene units.
    Size getVisibleSize() const;
    Vec2 getVisibleOrigin() const;

    // A frame pixel (top-left origin, y down) as a point of the scene (y up).
    Vec2 convertFrameToDesign(const Vec2& pixel) const;
    Vec2 convertDesignToFrame(const Vec2& point) const;

private:
    void update();

    Size _frameSize{720, 1280};
    Size _requestedDesignSize{320, 480};
    Size _designSize{320, 480};
    ResolutionPolicy _policy = ResolutionPolicy::SHOW_ALL;
    float _scaleX = 1, _scaleY = 1;
    Rect _viewport;
};

}  // namespace engine
