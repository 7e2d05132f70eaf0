/*
 * Animates the percentage of a progress timer between two values. ProgressTo reuses the whole
 * mechanism and only replaces the starting value when it starts.
 */
#include "engine/action/Progress.h"

#include "engine/action/Interpolate.h"
#include "engine/scene/ProgressTimer.h"

namespace engine {

ProgressFromTo* ProgressFromTo::create(float duration, float fromPercentage, float toPercentage) {
    auto* action = new ProgressFromTo();
    action->initWithDuration(duration);
    action->_from = fromPercentage;
    action->_to = toPercentage;
    return static_cast<ProgressFromTo*>(action->autorelease());
}

void ProgressFromTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Null for other kinds of node, which turns update into a no-op.
    _timer = dynamic_cast<ProgressTimer*>(target);
}

void ProgressFromTo::update(float progress) {
    // _timer is not cleared on stop, so _target is checked as well.
    if (_timer && _target) _timer->setPercentage(detail::lerpValue(_from, _to, progress));
}

ProgressTo* ProgressTo::create(float duration, float toPercentage) {
    auto* action = new ProgressTo();
    action->initWithDuration(duration);
    action->_to = toPercentage;
    return static_cast<ProgressTo*>(action->autorelease());
}

void ProgressTo::startWithTarget(Node* target) {
    // The base call must come first, because it sets _timer.
    ProgressFromTo::startWithTarget(target);
    if (_timer) _from = _timer->getPercentage();
}

}  // namespace engine
