/*
 * Blends a node's colour from the one it has when the action starts to a stored target. Since
 * _from is read at start, a clone needs only the duration and the target.
 */
#include "engine/action/Tint.h"

#include "engine/action/Interpolate.h"
#include "engine/scene/Node.h"

namespace engine {

TintTo* TintTo::create(float duration, const Color3B& color) {
    auto* action = new TintTo();
    action->initWithDuration(duration);
    action->_to = color;
    return static_cast<TintTo*>(action->autorelease());
}

void TintTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _from = target->getColor();
}

void TintTo::update(float progress) {
    if (_target) _target->setColor(detail::lerpColor(_from, _to, progress));
}

TintTo* TintTo::clone() const { return create(_duration, _to); }

}  // namespace engine
