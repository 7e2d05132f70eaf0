#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/core/RefPtr.h"

namespace engine {

class Action;
class Node;

// Steps every running action once a frame, in the order they were run. An action run during
// frame N first steps in frame N+1. Actions of a paused target wait. Stopping or adding actions
// from inside a step (a call-back that stops its own node's actions) is safe.
class ActionManager {
public:
    ActionManager();
    ~ActionManager();

    void addAction(Action* action, Node* target, bool paused);
    void removeAction(Action* action);
    void removeActionByTag(int tag, const Node* target);
    void removeAllActionsByTag(int tag, const Node* target);
    void removeAllActionsFromTarget(const Node* target);
    void removeAllActions();

    Action* getActionByTag(int tag, const Node* target) const;
    size_t getNumberOfRunningActionsInTarget(const Node* target) const;

    void pauseTarget(const Node* target);
    void resumeTarget(const Node* target);

    void update(float dt);

private:
    struct Entry {
        RefPtr<Action> action;
        RefPtr<Node> target;
        uint64_t startFrame;
        bool paused;
        bool removed = false;
    };

    void finish(Entry& entry);
    void purge();

    std::vector<Entry> _entries;
    bool _updating = false;
};

}  // namespace engine
