/*
 * Plays its members in order through a cursor, _current, which starting, advancing and stopping
 * all share. The two create overloads here, clone and reverse end in fromMembers, which reads each
 * member's duration and so needs a list already checked for nulls. A step's time goes to the
 * current member, and what it leaves unused is carried to the next.
 */
#include "engine/action/Sequence.h"

#include <algorithm>

#include "engine/core/Log.h"

namespace engine {
namespace {

bool containsNull(const std::vector<FiniteTimeAction*>& actions) {
    return std::find(actions.begin(), actions.end(), nullptr) != actions.end();
}

}  // namespace

Sequence* Sequence::create(std::initializer_list<FiniteTimeAction*> actions) {
    return create(std::vector<FiniteTimeAction*>(actions));
}

Sequence* Sequence::create(const std::vector<FiniteTimeAction*>& actions) {
    if (containsNull(actions)) {
        log("Sequence: a member action is null");
        return nullptr;
    }
    return fromMembers(actions);
}

Sequence* Sequence::fromMembers(const std::vector<FiniteTimeAction*>& actions) {
    auto* sequence = new Sequence();
    float duration = 0;
    for (FiniteTimeAction* action : actions) {
        sequence->_members.emplace_back(action);
        duration += action->getDuration();
    }
    sequence->initWithDuration(duration);
    return static_cast<Sequence*>(sequence->autorelease());
}

void Sequence::startWithTarget(Node* target) {
    CompositeAction::startWithTarget(target);
    // Rewinding the cursor lets the same sequence run again. With no members it is done at once,
    // since 0 >= 0.
    _current = 0;
    if (!_members.empty()) _members.front().start(target);
}

void Sequence::advance(double dt) {
    double left = dt;
    while (_current < _members.size()) {
        // With members of 1 s and 2 s, a first step of 1.5 returns 0.5 from the first member,
        // which the second gets at once.
        std::optional<double> unused = _members[_current].feed(left);
        // Feeding a member can stop this sequence, and the next member must not start after that.
        // No value means the member is still running.
        if (wasStopped() || !unused) return;
        left = *unused;
        if (++_current < _members.size()) _members[_current].start(_target);
    }
}

void Sequence::stop() {
    if (_current < _members.size()) _members[_current].stop();
    CompositeAction::stop();
}

Sequence* Sequence::clone() const {
    std::vector<FiniteTimeAction*> copies;
    for (const MemberAction& member : _members) copies.push_back(member.get()->clone());
    return containsNull(copies) ? nullptr : fromMembers(copies);
}

Sequence* Sequence::reverse() const {
    std::vector<FiniteTimeAction*> reversed;
    for (auto it = _members.rbegin(); it != _members.rend(); ++it) reversed.push_back(it->get()->reverse());
    return containsNull(reversed) ? nullptr : fromMembers(reversed);
}

}  // namespace engine
