/*
 * Scales each axis on its own from the value read at start to an end value. ScaleBy derives that
 * end value from its factors at start and then runs on ScaleTo's update.
 */
#include "engine/action/Scale.h"

#include "engine/action/Interpolate.h"
#include "engine/scene/Node.h"

namespace engine {

ScaleTo* ScaleTo::create(float duration, float scaleX, float scaleY) {
    auto* action = new ScaleTo();
    action->initWithDuration(duration);
    action->_endX = scaleX;
    action->_endY = scaleY;
    return static_cast<ScaleTo*>(action->autorelease());
}

void ScaleTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _startX = target->getScaleX();
    _startY = target->getScaleY();
}

void ScaleTo::update(float progress) {
    if (!_target) return;
    _target->setScale(detail::lerpValue(_startX, _endX, progress),
                      detail::lerpValue(_startY, _endY, progress));
}

ScaleTo* ScaleTo::clone() const { return create(_duration, _endX, _endY); }

ScaleBy* ScaleBy::create(float duration, float factorX, float factorY) {
    auto* action = new ScaleBy();
    action->initWithDuration(duration);
    action->_factorX = factorX;
    action->_factorY = factorY;
    return static_cast<ScaleBy*>(action->autorelease());
}

void ScaleBy::startWithTarget(Node* target) {
    // Must run first, since the end values are computed from the start scale it reads. A scale of
    // 2 with factor 1.5 ends at 3; run again, it ends at 4.5.
    ScaleTo::startWithTarget(target);
    _endX = _startX * _factorX;
    _endY = _startY * _factorY;
}

ScaleBy* ScaleBy::clone() const { return create(_duration, _factorX, _factorY); }

ScaleBy* ScaleBy::reverse() const {
    if (_factorX == 0 || _factorY == 0) return nullptr;
    // Reciprocal factors undo the change: 4 is reversed by 0.25.
    return create(_duration, 1 / _factorX, 1 / _factorY);
}

}  // namespace engine
