#pragma once

#include "engine/core/Ref.h"

namespace engine {

class Node;

// Something that changes a node over time. The action manager calls `step` once a frame,
// starting the frame after the action was run; `update(t)` receives the progress 0..1.
class Action : public Ref {
public:
    static constexpr int INVALID_TAG = -1;

    virtual bool isDone() const { return true; }
    // Binds the action to its node and takes the node's current state as the start.
    virtual void startWithTarget(Node* target);
    // Unbinds; the manager calls it when the action finishes or is stopped.
    virtual void stop();
    virtual void step(float /*dt*/) {}
    virtual void update(float /*progress*/) {}

    Node* getTarget() const { return _target; }
    Node* getOriginalTarget() const { return _originalTarget; }
    void setTarget(Node* target) { _target = target; }
    int getTag() const { return _tag; }
    void setTag(int tag) { _tag = tag; }

protected:
    Action() = default;

    Node* _target = nullptr;
    Node* _originalTarget = nullptr;
    int _tag = INVALID_TAG;
};

// An action with a duration in seconds.
class FiniteTimeAction : public Action {
public:
    float getDuration() const { return _duration; }
    void setDuration(float duration) { _duration = duration; }
    // A fresh, unstarted copy, autoreleased; null when the action cannot be copied.
    virtual FiniteTimeAction* clone() const { return nullptr; }
    // The action that plays this one backwards, autoreleased; null when there is none.
    virtual FiniteTimeAction* reverse() const { return nullptr; }

protected:
    float _duration = 0;
};

// Runs over its duration: each step adds the frame time and calls `update(elapsed / duration)`.
class ActionInterval : public FiniteTimeAction {
public:
    bool initWithDuration(float duration);

    void startWithTarget(Node* target) override;
    void step(float dt) override;
    bool isDone() const override;
    double getElapsed() const { return _elapsed; }

protected:
    double _elapsed = 0;
    bool _started = false;
};

// Acts once, at its first step.
class ActionInstant : public FiniteTimeAction {
public:
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    bool isDone() const override { return _done; }

protected:
    bool _done = false;
};

}  // namespace engine
