#pragma once

#include "engine/action/Action.h"

namespace engine {

class ProgressTimer;

// Runs a progress timer's percentage from `from` to `to`. On any other node it only takes its time.
class ProgressFromTo : public ActionInterval {
public:
    static ProgressFromTo* create(float duration, float fromPercentage, float toPercentage);

    void startWithTarget(Node* target) override;
    void update(float progress) override;

    ProgressFromTo* clone() const override { return create(_duration, _from, _to); }
    ProgressFromTo* reverse() const override { return create(_duration, _to, _from); }

protected:
    ProgressFromTo() = default;

    ProgressTimer* _timer = nullptr;  // the target, when it is a progress timer
    float _from = 0;
    float _to = 100;
};

// Runs a progress timer's percentage from where it is to `to`.
class ProgressTo : public ProgressFromTo {
public:
    static ProgressTo* create(float duration, float toPercentage);

    void startWithTarget(Node* target) override;

    ProgressTo* clone() const override { return create(_duration, _to); }
    ProgressTo* reverse() const override { return nullptr; }

protected:
    ProgressTo() = default;
};

}  // namespace engine
