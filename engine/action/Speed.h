#pragma once

#include "engine/action/Action.h"
#include "engine/core/RefPtr.h"

namespace engine {

// Runs an interval action faster (speed > 1) or slower; the speed may change while it runs.
class Speed : public Action {
public:
    // Null when the action is null.
    static Speed* create(ActionInterval* action, float speed);

    void startWithTarget(Node* target) override;
    void step(float dt) override;
    void stop() override;
    bool isDone() const override { return _inner->isDone(); }

    float getSpeed() const { return _speed; }
    void setSpeed(float speed) { _speed = speed; }
    ActionInterval* getInnerAction() const { return _inner.get(); }

protected:
    Speed() = default;

private:
    RefPtr<ActionInterval> _inner;
    float _speed = 1;
};

}  // namespace engine
