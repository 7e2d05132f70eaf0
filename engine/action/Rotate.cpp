/*
 * Turns a node to an angle or by an angle, in both cases from the rotation read at start. RotateTo
 * works out the shorter turn once, at start, while RotateBy uses its turn as given, so 720 makes
 * two full circles.
 */
#include "engine/action/Rotate.h"

#include <cmath>

#include "engine/scene/Node.h"

namespace engine {
namespace {

// The turn from `from` to `to` in (-180, 180]; a half turn goes clockwise.
float shortestTurn(float from, float to) {
    // fmod leaves a value between -360 and 360, so one correction is enough: from 350 to 10 gives
    // -340, then 20.
    float turn = std::fmod(to - from, 360.0f);
    if (turn > 180) turn -= 360;
    if (turn <= -180) turn += 360;
    return turn;
}

}  // namespace

RotateTo* RotateTo::create(float duration, float degrees) {
    auto* action = new RotateTo();
    action->initWithDuration(duration);
    action->_end = degrees;
    return static_cast<RotateTo*>(action->autorelease());
}

void RotateTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _start = target->getRotation();
    _turn = shortestTurn(_start, _end);
}

void RotateTo::update(float progress) {
    // In that example the sum would end on 370; the last update sets the requested 10 instead.
    if (_target) _target->setRotation(progress >= 1 ? _end : _start + _turn * progress);
}

RotateTo* RotateTo::clone() const { return create(_duration, _end); }

RotateBy* RotateBy::create(float duration, float degrees) {
    auto* action = new RotateBy();
    action->initWithDuration(duration);
    action->_turn = degrees;
    return static_cast<RotateBy*>(action->autorelease());
}

void RotateBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _start = target->getRotation();
}

void RotateBy::update(float progress) {
    if (_target) _target->setRotation(_start + _turn * progress);
}

RotateBy* RotateBy::clone() const { return create(_duration, _turn); }

RotateBy* RotateBy::reverse() const { return create(_duration, -_turn); }

}  // namespace engine
