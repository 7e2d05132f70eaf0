/*
 * Keeps running actions in one list and steps them in order, holding a reference to each action
 * and its node. Removal has two stages: finish marks the entry and stops the action, then purge
 * takes marked entries out. During an update pass purge does nothing, so the indices in use stay
 * valid, and the pass ends with a purge of its own.
 */
#include "engine/action/ActionManager.h"

#include <algorithm>

#include "engine/action/Action.h"
#include "engine/core/Frame.h"
#include "engine/scene/Node.h"

namespace engine {

ActionManager::ActionManager() = default;
ActionManager::~ActionManager() { removeAllActions(); }

void ActionManager::addAction(Action* action, Node* target, bool paused) {
    if (!action || !target) return;
    // Stored before starting, so both objects are already held while startWithTarget runs. The
    // frame number delays the first step.
    _entries.push_back(Entry{action, target, currentFrame(), paused});
    action->startWithTarget(target);
}

void ActionManager::finish(Entry& entry) {
    if (entry.removed) return;
    // Marked before stop runs, so a removal made from inside stop finds the entry finished and
    // does not stop it twice.
    entry.removed = true;
    entry.action->stop();
}

void ActionManager::removeAction(Action* action) {
    for (Entry& entry : _entries) {
        if (entry.action.get() == action && !entry.removed) {
            finish(entry);
            break;
        }
    }
    purge();
}

void ActionManager::removeActionByTag(int tag, const Node* target) {
    for (Entry& entry : _entries) {
        if (!entry.removed && entry.target.get() == target && entry.action->getTag() == tag) {
            finish(entry);
            break;
        }
    }
    purge();
}

void ActionManager::removeAllActionsByTag(int tag, const Node* target) {
    for (Entry& entry : _entries) {
        if (entry.target.get() == target && entry.action->getTag() == tag) finish(entry);
    }
    purge();
}

void ActionManager::removeAllActionsFromTarget(const Node* target) {
    for (Entry& entry : _entries) {
        if (entry.target.get() == target) finish(entry);
    }
    purge();
}

void ActionManager::removeAllActions() {
    for (Entry& entry : _entries) finish(entry);
    purge();
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const {
    for (const Entry& entry : _entries) {
        // Finished entries can still be in the list during a pass and must not be returned.
        if (!entry.removed && entry.target.get() == target && entry.action->getTag() == tag) {
            return entry.action.get();
        }
    }
    return nullptr;
}

size_t ActionManager::getNumberOfRunningActionsInTarget(const Node* target) const {
    // Paused actions are counted too.
    return static_cast<size_t>(std::count_if(_entries.begin(), _entries.end(), [target](const Entry& e) {
        return !e.removed && e.target.get() == target;
    }));
}

void ActionManager::pauseTarget(const Node* target) {
    // Reaches only the actions already listed; one added later follows the paused argument of
    // addAction.
    for (Entry& entry : _entries) {
        if (entry.target.get() == target) entry.paused = true;
    }
}

void ActionManager::resumeTarget(const Node* target) {
    for (Entry& entry : _entries) {
        if (entry.target.get() == target) entry.paused = false;
    }
}

void ActionManager::update(float dt) {
    const uint64_t frame = currentFrame();
    _updating = true;
    const size_t count = _entries.size();  // actions run during the pass start next frame
    for (size_t i = 0; i < count; ++i) {
        // An action added in frame 7, even before this pass, is skipped in frame 7 and first steps
        // in frame 8.
        if (_entries[i].removed || _entries[i].paused || _entries[i].startFrame == frame) continue;
        // The entry vector may grow during the step; hold the action, not a reference into it.
        RefPtr<Action> action = _entries[i].action;
        action->step(dt);
        // The step may have removed its own entry, in which case stop has already been called.
        if (!_entries[i].removed && action->isDone()) finish(_entries[i]);
    }
    _updating = false;
    purge();
}

void ActionManager::purge() {
    if (_updating) return;
    // Releasing a target may destroy it, and its destructor asks this manager to drop its actions.
    std::vector<Entry> dropped;
    // The stable partition keeps the remaining actions in the order they were run.
    auto firstRemoved = std::stable_partition(_entries.begin(), _entries.end(),
                                              [](const Entry& e) { return !e.removed; });
    std::move(firstRemoved, _entries.end(), std::back_inserter(dropped));
    _entries.erase(firstRemoved, _entries.end());
    // The list is whole again by now, so a destructor that calls back into the manager works on
    // live entries only.
    dropped.clear();
}

}  // namespace engine
