/*
 * Runs its members side by side on the same step time, each keeping its own running state, from
 * which isDone is worked out. As in a sequence, creation and copying end in fromMembers, which
 * needs a list without nulls. The spawn's duration, the maximum over the members, is also what
 * reverse measures its delays against.
 */
#include "engine/action/Spawn.h"

#include <algorithm>

#include "engine/action/DelayTime.h"
#include "engine/action/Sequence.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

bool containsNull(const std::vector<FiniteTimeAction*>& actions) {
    return std::find(actions.begin(), actions.end(), nullptr) != actions.end();
}

}  // namespace

Spawn* Spawn::create(std::initializer_list<FiniteTimeAction*> actions) {
    return create(std::vector<FiniteTimeAction*>(actions));
}

Spawn* Spawn::create(const std::vector<FiniteTimeAction*>& actions) {
    if (containsNull(actions)) {
        log("Spawn: a member action is null");
        return nullptr;
    }
    return fromMembers(actions);
}

Spawn* Spawn::fromMembers(const std::vector<FiniteTimeAction*>& actions) {
    auto* spawn = new Spawn();
    float duration = 0;
    for (FiniteTimeAction* action : actions) {
        spawn->_members.emplace_back(action);
        duration = std::max(duration, action->getDuration());
    }
    spawn->initWithDuration(duration);
    return static_cast<Spawn*>(spawn->autorelease());
}

void Spawn::startWithTarget(Node* target) {
    CompositeAction::startWithTarget(target);
    for (MemberAction& member : _members) member.start(target);
}

void Spawn::advance(double dt) {
    for (MemberAction& member : _members) {
        if (!member.isRunning()) continue;
        // The time a member leaves unused is dropped, because the others receive the full dt
        // themselves.
        member.feed(dt);
        // Feeding a member can stop the whole spawn, and the remaining members must then get no
        // more time.
        if (wasStopped()) return;
    }
}

// An empty spawn is done at once, as no member is running.
bool Spawn::isDone() const {
    return std::none_of(_members.begin(), _members.end(),
                        [](const MemberAction& m) { return m.isRunning(); });
}

void Spawn::stop() {
    for (MemberAction& member : _members) member.stop();
    CompositeAction::stop();
}

Spawn* Spawn::clone() const {
    std::vector<FiniteTimeAction*> copies;
    for (const MemberAction& member : _members) copies.push_back(member.get()->clone());
    return containsNull(copies) ? nullptr : fromMembers(copies);
}

Spawn* Spawn::reverse() const {
    std::vector<FiniteTimeAction*> reversed;
    for (const MemberAction& member : _members) {
        FiniteTimeAction* back = member.get()->reverse();
        if (!back) return nullptr;
        // In a spawn of 3 s, a member whose reverse takes 1 s waits 2 s first, so it ends at 3 s
        // with the longest one. The longest gets a wait of 0 and is used without a delay. The null
        // check comes first because the duration is read here.
        const float wait = _duration - back->getDuration();
        reversed.push_back(wait > 0 ? Sequence::create(DelayTime::create(wait), back) : back);
    }
    return fromMembers(reversed);
}

}  // namespace engine
