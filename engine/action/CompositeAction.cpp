/*
 * Drives composites by time: step passes its dt on, update first turns progress into time, and
 * both move _elapsed forward before the subclass's advance feeds its members.
 */
#include "engine/action/CompositeAction.h"

#include <algorithm>
#include <cmath>

namespace engine {

void MemberAction::start(Node* target) {
    _fed = 0;
    _running = true;
    _action->startWithTarget(target);
}

std::optional<double> MemberAction::feed(double dt) {
    _fed += dt;
    _action->step(static_cast<float>(dt));
    if (!_running || !_action->isDone()) return std::nullopt;
    stop();
    // A member lasting 0.5 that was fed 0.4 and then 0.2 returns about 0.1 for the next member.
    return std::max(0.0, _fed - static_cast<double>(_action->getDuration()));
}

void MemberAction::stop() {
    if (!_running) return;
    _running = false;
    _action->stop();
}

void CompositeAction::step(float dt) {
    _elapsed += dt;
    advance(dt);
}

void CompositeAction::update(float progress) {
    // An endless action has no finite time that matches a progress value.
    if (!std::isfinite(_duration)) return;
    const double target = static_cast<double>(progress) * _duration;
    // At the end, instant members still due run even when no time is left to give.
    if (target < _elapsed || (target == _elapsed && (progress < 1 || isDone()))) return;
    const double dt = target - _elapsed;
    _elapsed = target;
    advance(dt);
}

}  // namespace engine
