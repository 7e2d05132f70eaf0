#pragma once

#include "engine/action/CompositeAction.h"

namespace engine {

// Runs its action `times` times in a row, restarting it from the node's state at each round.
class Repeat : public CompositeAction {
public:
    // Null when the action is null.
    static Repeat* create(FiniteTimeAction* action, unsigned times);

    void startWithTarget(Node* target) override;
    void stop() override;
    bool isDone() const override { return _round >= _times; }

    FiniteTimeAction* getInnerAction() const { return _inner.get(); }
    Repeat* clone() const override;
    Repeat* reverse() const override;

protected:
    Repeat(FiniteTimeAction* action, unsigned times) : _inner(action), _times(times) {}
    void advance(double dt) override;

private:
    MemberAction _inner;
    unsigned _times;
    unsigned _round = 0;
};

// Runs its action again and again; never done. The time past the end of a round starts the
// next one, so a loop keeps its period exactly. An action that takes no time runs once a step.
class RepeatForever : public CompositeAction {
public:
    // Null when the action is null.
    static RepeatForever* create(FiniteTimeAction* action);

    void startWithTarget(Node* target) override;
    void stop() override;
    bool isDone() const override { return false; }

    FiniteTimeAction* getInnerAction() const { return _inner.get(); }
    RepeatForever* clone() const override;
    RepeatForever* reverse() const override;

protected:
    explicit RepeatForever(FiniteTimeAction* action) : _inner(action) {}
    void advance(double dt) override;

private:
    MemberAction _inner;
};

}  // namespace engine
