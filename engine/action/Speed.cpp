/*
 * Scales time for a wrapped interval action: a step of 0.5 s at speed 2 advances it by 1 s. The
 * speed is read on each step, so a change applies from the next one.
 */
#include "engine/action/Speed.h"

#include "engine/core/Log.h"

namespace engine {

Speed* Speed::create(ActionInterval* action, float speed) {
    if (!action) {
        log("Speed: the action is null");
        return nullptr;
    }
    auto* wrapper = new Speed();
    wrapper->_inner = action;
    wrapper->_speed = speed;
    return static_cast<Speed*>(wrapper->autorelease());
}

void Speed::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    _inner->startWithTarget(target);
}

void Speed::step(float dt) { _inner->step(dt * _speed); }

void Speed::stop() {
    _inner->stop();
    Action::stop();
}

}  // namespace engine
