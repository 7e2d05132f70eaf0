/*
 * Shakes a node by giving it a new random offset from its starting position on each update, with a
 * slight tilt meanwhile. Starting records the time and position; updates jitter until the rest
 * point, and an earlier stop ends the shake the same way. Both endings go through putBack, whose
 * flag keeps later updates from moving the node again.
 */
#include "game/app/ShakeAction.h"

#include "engine/scene/Node.h"
#include "game/app/GameUtils.h"

namespace {

constexpr float kShakeRotation = 1.0f;  // degrees while shaking
constexpr double kRestFraction = 0.95;
// The jitter range is [-(s + 3), s): the extra 3 units lean the shake to one side on purpose.
constexpr float kJitterLean = 3.0f;

}  // namespace

ShakeAction* ShakeAction::actionWithDuration(float duration, float strength) {
    return actionWithDuration(duration, strength, strength);
}

ShakeAction* ShakeAction::actionWithDuration(float duration, float strengthX, float strengthY) {
    return engine::RefFactory::createWith<ShakeAction>(&ShakeAction::initWithDuration, duration, strengthX, strengthY);
}

bool ShakeAction::initWithDuration(float duration, float strengthX, float strengthY) {
    if (!ActionInterval::initWithDuration(duration)) return false;
    _stopped = false;
    _strengthX = strengthX;
    _strengthY = strengthY;
    _startTime = 0;
    _elapsed = 0;
    _shakeDuration = duration;
    return true;
}

void ShakeAction::startWithTarget(engine::Node* target) {
    ActionInterval::startWithTarget(target);
    _startTime = GameUtils::GetLogicMillis();
    _initialPosition = target->getPosition();
    target->setRotation(kShakeRotation);
}

void ShakeAction::update(float) {
    if (_stopped || _target == nullptr) return;
    _elapsed = GameUtils::GetLogicMillisSince(_startTime);
    // A 2 s shake comes to rest at the first update past 1900 ms. The duration is tested first so
    // that zero never becomes a divisor.
    if (_shakeDuration > 0 && static_cast<double>(_elapsed) / (_shakeDuration * 1000.0) > kRestFraction) {
        putBack(_target);
        return;
    }
    // Strength 5 draws from -8 up to 5. Offsets are added to the recorded position, not the
    // current one, so they never accumulate into drift.
    const float dx = GameUtils::fgRangeRand(-_strengthX - kJitterLean, _strengthX);
    const float dy = GameUtils::fgRangeRand(-_strengthY - kJitterLean, _strengthY);
    _target->setPosition(_initialPosition + engine::Vec2{dx, dy});
}

void ShakeAction::stop() {
    if (!_stopped && _target != nullptr) putBack(_target);
    ActionInterval::stop();
}

ShakeAction* ShakeAction::clone() const {
    return actionWithDuration(_shakeDuration, _strengthX, _strengthY);
}

void ShakeAction::putBack(engine::Node* target) {
    target->setPosition(_initialPosition);
    // The angle becomes 0 whatever it was before the shake, whereas the position returns to the
    // recorded one.
    target->setRotation(0);
    _stopped = true;
}
