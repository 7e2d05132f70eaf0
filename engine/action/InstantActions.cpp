/*
 * Each action here makes its whole change to the node in a single update, ignoring the progress
 * value, and does nothing without a target. Apart from Place, they carry no settings, so a copy is
 * just a new object.
 */
#include "engine/action/InstantActions.h"

#include "engine/scene/Node.h"

namespace engine {

Show* Show::create() { return static_cast<Show*>((new Show())->autorelease()); }

void Show::update(float /*progress*/) {
    if (_target) _target->setVisible(true);
}

// The opposite is a plain Hide, even if the node was already visible before.
ActionInstant* Show::reverse() const { return Hide::create(); }

Hide* Hide::create() { return static_cast<Hide*>((new Hide())->autorelease()); }

void Hide::update(float /*progress*/) {
    if (_target) _target->setVisible(false);
}

ToggleVisibility* ToggleVisibility::create() {
    return static_cast<ToggleVisibility*>((new ToggleVisibility())->autorelease());
}

void ToggleVisibility::update(float /*progress*/) {
    if (_target) _target->setVisible(!_target->isVisible());
}

RemoveSelf* RemoveSelf::create() { return static_cast<RemoveSelf*>((new RemoveSelf())->autorelease()); }

void RemoveSelf::update(float /*progress*/) {
    // Kept as the last use of _target, since the removal also stops the node's actions.
    if (_target) _target->removeFromParentAndCleanup(true);
}

Place* Place::create(const Vec2& position) {
    auto* action = new Place();
    action->_position = position;
    return static_cast<Place*>(action->autorelease());
}

void Place::update(float /*progress*/) {
    if (_target) _target->setPosition(_position);
}

}  // namespace engine
