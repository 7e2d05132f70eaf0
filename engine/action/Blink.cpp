/*
 * Flips a node's visibility in step with the progress, always relative to the visibility recorded
 * at the start.
 */
#include "engine/action/Blink.h"

#include <cmath>

#include "engine/scene/Node.h"

namespace engine {

Blink* Blink::create(float duration, unsigned blinks) {
    auto* action = new Blink();
    action->initWithDuration(duration);
    action->_blinks = blinks;
    return static_cast<Blink*>(action->autorelease());
}

void Blink::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _originalVisible = target->isVisible();
}

void Blink::update(float progress) {
    if (!_target) return;
    const float phase = progress * static_cast<float>(_blinks);
    // With two blinks, progress 0.125 is phase 0.25 and flipped, 0.375 is phase 0.75 and not.
    // Progress 1 has no fraction and would flip again, so it is excluded.
    const bool flipped = _blinks > 0 && progress < 1 && phase - std::floor(phase) < 0.5f;
    const bool visible = flipped ? !_originalVisible : _originalVisible;
    if (_target->isVisible() != visible) _target->setVisible(visible);
}

void Blink::stop() {
    // Must come before the base call, which clears the target.
    if (_target) _target->setVisible(_originalVisible);
    ActionInterval::stop();
}

}  // namespace engine
