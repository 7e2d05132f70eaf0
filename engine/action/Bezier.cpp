/*
 * Moves a node along a cubic curve, computing each position from the progress rather than from the
 * previous step. The relative form works from an origin that shifts with outside movement, while
 * the absolute form keeps the start it recorded and overrides such movement.
 */
#include "engine/action/Bezier.h"

#include "engine/scene/Node.h"

namespace engine {
namespace {

// Bernstein form: at t = 0 and t = 1 every weight but one is exactly zero, so the curve starts
// and ends exactly on its end points.
Vec2 cubicPoint(const Vec2& from, const Vec2& control1, const Vec2& control2, const Vec2& to, float t) {
    // At t = 0.5 the four weights are 0.125, 0.375, 0.375 and 0.125, which add up to 1.
    const float u = 1 - t;
    return from * (u * u * u) + control1 * (3 * u * u * t) + control2 * (3 * u * t * t) + to * (t * t * t);
}

}  // namespace

BezierBy* BezierBy::create(float duration, const BezierConfig& config) {
    auto* action = new BezierBy();
    action->initWithDuration(duration);
    action->_config = config;
    return static_cast<BezierBy*>(action->autorelease());
}

void BezierBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _start = _previous = target->getPosition();
}

void BezierBy::update(float progress) {
    if (!_target) return;
    // Whatever moved the node since the last update shifts the whole curve: a push of 5 to the
    // right adds 5 to the origin.
    _start += _target->getPosition() - _previous;
    const Vec2 offset =
        cubicPoint(Vec2::ZERO, _config.controlPoint_1, _config.controlPoint_2, _config.endPosition, progress);
    const Vec2 position = _start + offset;
    _target->setPosition(position);
    _previous = position;
}

BezierBy* BezierBy::clone() const { return create(_duration, _config); }

BezierBy* BezierBy::reverse() const {
    const Vec2 end = _config.endPosition;
    // The old end becomes the origin, so the points are shifted by it and the control points
    // change places. End (100, 0) with controls (20, 50) and (80, 50) becomes end (-100, 0) with
    // controls (-20, 50) and (-80, 50).
    return create(_duration, BezierConfig{-end, _config.controlPoint_2 - end, _config.controlPoint_1 - end});
}

BezierTo* BezierTo::create(float duration, const BezierConfig& config) {
    auto* action = new BezierTo();
    action->initWithDuration(duration);
    action->_config = config;
    return static_cast<BezierTo*>(action->autorelease());
}

void BezierTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _start = target->getPosition();
}

void BezierTo::update(float progress) {
    if (!_target) return;
    _target->setPosition(
        cubicPoint(_start, _config.controlPoint_1, _config.controlPoint_2, _config.endPosition, progress));
}

BezierTo* BezierTo::clone() const { return create(_duration, _config); }

}  // namespace engine
