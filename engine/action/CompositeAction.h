#pragma once

#include <optional>

#include "engine/action/Action.h"
#include "engine/core/RefPtr.h"

namespace engine {

// One member of a composite action: the action, whether it runs, and how much time it was
// given, which tells how much of the last step a finished member left unused.
class MemberAction {
public:
    explicit MemberAction(FiniteTimeAction* action) : _action(action) {}

    void start(Node* target);
    // Steps the member by `dt`. Once it finishes it is stopped and the unused time is returned;
    // while it runs (or when it was stopped from inside its own step) the result is empty.
    std::optional<double> feed(double dt);
    void stop();

    bool isRunning() const { return _running; }
    FiniteTimeAction* get() const { return _action.get(); }

private:
    RefPtr<FiniteTimeAction> _action;
    double _fed = 0;
    bool _running = false;
};

// Base of the actions made of other actions (sequence, spawn, repeat). They are driven by time
// rather than by progress: when a member finishes inside a step, the rest of the step carries
// into the next member, so chains and loops neither drift nor lose time.
class CompositeAction : public ActionInterval {
public:
    void step(float dt) override;
    // Under an ease the progress is turned into time. Finished members cannot be rewound, so a
    // composite only moves forward.
    void update(float progress) override;

protected:
    virtual void advance(double dt) = 0;
    // A member's call-back may stop the node's actions, this one included; feeding must end.
    bool wasStopped() const { return _target == nullptr; }
};

}  // namespace engine
