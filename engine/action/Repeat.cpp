/*
 * Replays one member action a set number of times or without end. Each advance feeds the member,
 * and when a round finishes, its unused time goes into the next round within the same step.
 * Starting and stopping the composite starts and stops the member with it.
 */
#include "engine/action/Repeat.h"

#include <limits>

#include "engine/core/Log.h"

namespace engine {
namespace {

// A round shorter than this would spin many times in one step; it runs once a step instead.
constexpr double kShortestLoopedRound = 1e-6;

}  // namespace

Repeat* Repeat::create(FiniteTimeAction* action, unsigned times) {
    if (!action) {
        log("Repeat: the action is null");
        return nullptr;
    }
    auto* repeat = new Repeat(action, times);
    repeat->initWithDuration(action->getDuration() * static_cast<float>(times));
    return static_cast<Repeat*>(repeat->autorelease());
}

void Repeat::startWithTarget(Node* target) {
    CompositeAction::startWithTarget(target);
    _round = 0;
    // With zero times the member never starts and the action is done at once.
    if (_times > 0) _inner.start(target);
}

void Repeat::advance(double dt) {
    double left = dt;
    while (_round < _times) {
        std::optional<double> unused = _inner.feed(left);
        // Checked before anything else, because a call-back inside feed may have stopped this
        // action and cleared _target.
        if (wasStopped() || !unused) return;
        // With rounds of 0.5 and a step of 1.2, two rounds finish and 0.2 goes into the third.
        left = *unused;
        if (++_round < _times) _inner.start(_target);
    }
}

void Repeat::stop() {
    _inner.stop();
    CompositeAction::stop();
}

Repeat* Repeat::clone() const {
    FiniteTimeAction* copy = _inner.get()->clone();
    return copy ? create(copy, _times) : nullptr;
}

Repeat* Repeat::reverse() const {
    FiniteTimeAction* back = _inner.get()->reverse();
    return back ? create(back, _times) : nullptr;
}

RepeatForever* RepeatForever::create(FiniteTimeAction* action) {
    if (!action) {
        log("RepeatForever: the action is null");
        return nullptr;
    }
    auto* repeat = new RepeatForever(action);
    // The infinite duration also makes CompositeAction::update return early, so this action
    // advances only through step.
    repeat->initWithDuration(std::numeric_limits<float>::infinity());
    return static_cast<RepeatForever*>(repeat->autorelease());
}

void RepeatForever::startWithTarget(Node* target) {
    CompositeAction::startWithTarget(target);
    _inner.start(target);
}

void RepeatForever::advance(double dt) {
    const bool spinsWithoutTime = _inner.get()->getDuration() < kShortestLoopedRound;
    double left = dt;
    for (;;) {
        std::optional<double> unused = _inner.feed(left);
        if (wasStopped() || !unused) return;
        left = *unused;
        _inner.start(_target);
        // A round of no length hands back all its time, so looping on would never end. The member
        // is already restarted for the next step, and the leftover time is dropped.
        if (spinsWithoutTime) return;
    }
}

void RepeatForever::stop() {
    _inner.stop();
    CompositeAction::stop();
}

RepeatForever* RepeatForever::clone() const {
    FiniteTimeAction* copy = _inner.get()->clone();
    return copy ? create(copy) : nullptr;
}

RepeatForever* RepeatForever::reverse() const {
    FiniteTimeAction* back = _inner.get()->reverse();
    return back ? create(back) : nullptr;
}

}  // namespace engine
