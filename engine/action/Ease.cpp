/*
 * Drives an inner interval action through a curve, so that it runs for its usual duration but at
 * reshaped progress. The base class starts, updates and stops the inner action along with itself,
 * and each subclass supplies only the curve and its parameter. Factories build the object, attach
 * the inner action and return it autoreleased. Copies and reverses wrap a new inner action, and
 * are null when the inner one yields none.
 */
#include "engine/action/Ease.h"

#include <cmath>
#include <numbers>

#include "engine/core/Log.h"
#include "engine/core/PortableExp2.h"
#include "engine/core/PortableTrig.h"

namespace engine {
namespace {

template <class T>
T* finishCreate(T* action, ActionInterval* inner) {
    // A failed init drops the reference that new gave, so the half-built ease is freed rather than
    // leaked.
    if (!action->initWithAction(inner)) {
        action->release();
        return nullptr;
    }
    return static_cast<T*>(action->autorelease());
}

// The elastic curves divide by the period, so zero, negative and NaN values fall back to the
// default.
float validPeriod(float period) { return period > 0 ? period : EaseElasticIn::DEFAULT_PERIOD; }

}  // namespace

bool ActionEase::initWithAction(ActionInterval* action) {
    if (!action) {
        log("Ease: the inner action is null");
        return false;
    }
    _inner = action;
    return initWithDuration(action->getDuration());
}

void ActionEase::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _inner->startWithTarget(target);
}

// The end bypasses the curve because a curve may miss 1: with period 0.3, elastic-out gives about
// 1.0005 there.
void ActionEase::update(float progress) { _inner->update(progress >= 1 ? 1.0f : ease(progress)); }

void ActionEase::stop() {
    _inner->stop();
    ActionInterval::stop();
}

ActionInterval* ActionEase::cloneInner() const { return dynamic_cast<ActionInterval*>(_inner->clone()); }

// Some actions, such as ProgressTo, reverse to null; the cast passes that on, so callers test the
// result before wrapping it.
ActionInterval* ActionEase::reverseInner() const { return dynamic_cast<ActionInterval*>(_inner->reverse()); }

EaseIn* EaseIn::create(ActionInterval* action, float rate) {
    auto* ease = new EaseIn();
    ease->_rate = rate;
    return finishCreate(ease, action);
}

// With rate 2, halfway through the time the inner action is at 0.25.
float EaseIn::ease(float progress) const { return std::pow(progress, _rate); }

EaseIn* EaseIn::clone() const {
    ActionInterval* inner = cloneInner();
    return inner ? create(inner, _rate) : nullptr;
}

ActionEase* EaseIn::reverse() const {
    ActionInterval* inner = reverseInner();
    return inner ? EaseOut::create(inner, _rate) : nullptr;
}

EaseOut* EaseOut::create(ActionInterval* action, float rate) {
    auto* ease = new EaseOut();
    ease->_rate = rate;
    return finishCreate(ease, action);
}

float EaseOut::ease(float progress) const { return std::pow(progress, 1 / _rate); }

EaseOut* EaseOut::clone() const {
    ActionInterval* inner = cloneInner();
    return inner ? create(inner, _rate) : nullptr;
}

ActionEase* EaseOut::reverse() const {
    ActionInterval* inner = reverseInner();
    return inner ? EaseIn::create(inner, _rate) : nullptr;
}

EaseSineInOut* EaseSineInOut::create(ActionInterval* action) {
    return finishCreate(new EaseSineInOut(), action);
}

float EaseSineInOut::ease(float progress) const {
    return -0.5f * (std::cos(std::numbers::pi_v<float> * progress) - 1);
}

EaseSineInOut* EaseSineInOut::clone() const {
    ActionInterval* inner = cloneInner();
    return inner ? create(inner) : nullptr;
}

// The curve is symmetric about its midpoint, so the reverse keeps the same ease.
EaseSineInOut* EaseSineInOut::reverse() const {
    ActionInterval* inner = reverseInner();
    return inner ? create(inner) : nullptr;
}

EaseElasticIn* EaseElasticIn::create(ActionInterval* action, float period) {
    auto* ease = new EaseElasticIn();
    ease->_period = validPeriod(period);
    return finishCreate(ease, action);
}

float EaseElasticIn::ease(float progress) const {
    if (progress <= 0) return 0;
    const float t = progress - 1;
    // A quarter period puts the sine at -1 when progress is 1, which brings the curve to 1.
    const float shift = _period / 4;
    // Our own exp2 and sine: an eased button is hit-tested, and C libraries round differently.
    const auto grow = static_cast<float>(portableExp2(10 * t));
    return -grow * static_cast<float>(portableSin((t - shift) * 2 * std::numbers::pi_v<float> / _period));
}

EaseElasticIn* EaseElasticIn::clone() const {
    ActionInterval* inner = cloneInner();
    return inner ? create(inner, _period) : nullptr;
}

// Elastic-out at p equals 1 minus elastic-in at 1 - p, so the same period retraces the motion.
ActionEase* EaseElasticIn::reverse() const {
    ActionInterval* inner = reverseInner();
    return inner ? EaseElasticOut::create(inner, _period) : nullptr;
}

EaseElasticOut* EaseElasticOut::create(ActionInterval* action, float period) {
    auto* ease = new EaseElasticOut();
    ease->_period = validPeriod(period);
    return finishCreate(ease, action);
}

float EaseElasticOut::ease(float progress) const {
    if (progress <= 0) return 0;
    const float shift = _period / 4;
    // Halves every 0.1 of progress. With period 0.3, progress 0.15 gives about 1.35, so inner
    // actions must accept values beyond 1.
    const auto decay = static_cast<float>(portableExp2(-10 * progress));
    return decay *
               static_cast<float>(portableSin((progress - shift) * 2 * std::numbers::pi_v<float> / _period)) +
           1;
}

EaseElasticOut* EaseElasticOut::clone() const {
    ActionInterval* inner = cloneInner();
    return inner ? create(inner, _period) : nullptr;
}

ActionEase* EaseElasticOut::reverse() const {
    ActionInterval* inner = reverseInner();
    return inner ? EaseElasticIn::create(inner, _period) : nullptr;
}

}  // namespace engine
