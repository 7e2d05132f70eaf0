/*
 * Turns frame times into progress for actions that last, and into a single update for instant
 * ones. Starting binds the node and resets the progress, and stopping clears the current target
 * but keeps the original one.
 */
#include "engine/action/Action.h"

#include <algorithm>

namespace engine {
namespace {

// Sixty frames of 1/60 s must complete a one-second action despite float rounding.
constexpr double kTimeTolerance = 1e-6;

}  // namespace

void Action::startWithTarget(Node* target) {
    _originalTarget = target;
    _target = target;
}

void Action::stop() { _target = nullptr; }

bool ActionInterval::initWithDuration(float duration) {
    _duration = std::max(0.0f, duration);
    _elapsed = 0;
    _started = false;
    return true;
}

void ActionInterval::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    _elapsed = 0;
    _started = true;
}

void ActionInterval::step(float dt) {
    _elapsed += dt;
    // A zero duration completes on the first step. With a duration of 1 s, 0.9999995 s elapsed is
    // passed on as exactly 1.
    const double progress = _duration > 0 ? std::min(1.0, _elapsed / _duration) : 1.0;
    update(static_cast<float>(progress >= 1.0 - kTimeTolerance ? 1.0 : progress));
}

bool ActionInterval::isDone() const { return _elapsed + kTimeTolerance >= _duration; }

void ActionInstant::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    // Lets the same action run again after a restart.
    _done = false;
}

void ActionInstant::step(float /*dt*/) {
    _done = true;
    update(1);
}

}  // namespace engine
