/*
 * Fits the design resolution into the device frame and maps points between the two. Both setters
 * store their input and rerun `update`, which derives the scales, the effective design size and
 * the viewport. The visible area and the conversions are computed from those results on every
 * call.
 */
#include "engine/director/View.h"

#include <algorithm>

namespace engine {

void View::setFrameSize(const Size& pixels) {
    _frameSize = pixels;
    update();
}

void View::setDesignResolutionSize(float width, float height, ResolutionPolicy policy) {
    _requestedDesignSize = {width, height};
    _policy = policy;
    update();
}

void View::update() {
    // Restarts from the requested size because the fixed policies overwrite one side of
    // `_designSize`, which would otherwise carry over to the next frame size or policy.
    _designSize = _requestedDesignSize;
    if (_designSize.width <= 0 || _designSize.height <= 0 || _frameSize.width <= 0 || _frameSize.height <= 0) {
        _scaleX = _scaleY = 1;
        _viewport = {0, 0, _frameSize.width, _frameSize.height};
        return;
    }
    _scaleX = _frameSize.width / _designSize.width;
    _scaleY = _frameSize.height / _designSize.height;
    switch (_policy) {
        case ResolutionPolicy::SHOW_ALL: _scaleX = _scaleY = std::min(_scaleX, _scaleY); break;
        case ResolutionPolicy::NO_BORDER: _scaleX = _scaleY = std::max(_scaleX, _scaleY); break;
        case ResolutionPolicy::EXACT_FIT: break;
        case ResolutionPolicy::FIXED_WIDTH:
            _scaleY = _scaleX;
            _designSize.height = _frameSize.height / _scaleX;
            break;
        case ResolutionPolicy::FIXED_HEIGHT:
            _scaleX = _scaleY;
            _designSize.width = _frameSize.width / _scaleY;
            break;
    }
    const float w = _designSize.width * _scaleX, h = _designSize.height * _scaleY;
    // Centres the scaled design. A 320x480 design in a 720x1280 frame under SHOW_ALL gets scale
    // 2.25, so it covers 720x1080 with y offset 100; under NO_BORDER the scale is 2.667 and x
    // starts at about -66.7, outside the frame.
    _viewport = {(_frameSize.width - w) / 2, (_frameSize.height - h) / 2, w, h};
}

Size View::getVisibleSize() const {
    if (_policy != ResolutionPolicy::NO_BORDER) return _designSize;
    return {_frameSize.width / _scaleX, _frameSize.height / _scaleY};
}

Vec2 View::getVisibleOrigin() const {
    if (_policy != ResolutionPolicy::NO_BORDER) return Vec2::ZERO;
    const Size visible = getVisibleSize();
    return {(_designSize.width - visible.width) / 2, (_designSize.height - visible.height) / 2};
}

Vec2 View::convertFrameToDesign(const Vec2& pixel) const {
    return {(pixel.x - _viewport.origin.x) / _scaleX, _designSize.height - (pixel.y - _viewport.origin.y) / _scaleY};
}

Vec2 View::convertDesignToFrame(const Vec2& point) const {
    return {_viewport.origin.x + point.x * _scaleX, _viewport.origin.y + (_designSize.height - point.y) * _scaleY};
}

}  // namespace engine
