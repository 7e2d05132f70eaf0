/*
 * Moves a node either by an offset, which tolerates other movers, or to a fixed point, which
 * overrides them. Both read the starting position when the action starts.
 */
#include "engine/action/Move.h"

#include "engine/scene/Node.h"

namespace engine {

MoveBy* MoveBy::create(float duration, const Vec2& delta) {
    auto* action = new MoveBy();
    action->initWithDuration(duration);
    action->_delta = delta;
    return static_cast<MoveBy*>(action->autorelease());
}

void MoveBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Equal values make the first update see no outside movement.
    _start = _previous = target->getPosition();
}

void MoveBy::update(float progress) {
    if (!_target) return;
    // Shifts the origin by whatever moved the node since the last update. From 0 with delta 10,
    // the node is at 5 halfway; dragged to 8, the origin becomes 3 and the move ends at 13.
    _start += _target->getPosition() - _previous;
    const Vec2 position = _start + _delta * progress;
    _target->setPosition(position);
    _previous = position;
}

MoveBy* MoveBy::clone() const { return create(_duration, _delta); }

MoveBy* MoveBy::reverse() const { return create(_duration, -_delta); }

MoveTo* MoveTo::create(float duration, const Vec2& position) {
    auto* action = new MoveTo();
    action->initWithDuration(duration);
    action->_end = position;
    return static_cast<MoveTo*>(action->autorelease());
}

void MoveTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _start = target->getPosition();
}

void MoveTo::update(float progress) {
    if (!_target) return;
    _target->setPosition(progress >= 1 ? _end : _start.lerp(_end, progress));
}

MoveTo* MoveTo::clone() const { return create(_duration, _end); }

}  // namespace engine
