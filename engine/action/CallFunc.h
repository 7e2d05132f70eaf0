#pragma once

#include <functional>

#include "engine/action/Action.h"

namespace engine {

// Calls a function once. The function may stop or remove its own node.
class CallFunc : public ActionInstant {
public:
    static CallFunc* create(std::function<void()> function);

    void update(float progress) override;

    CallFunc* clone() const override { return create(_function); }
    // A call-back has no direction: played backwards it still calls.
    CallFunc* reverse() const override { return clone(); }

protected:
    CallFunc() = default;

private:
    std::function<void()> _function;
};

// Calls a function with the node the action runs on.
class CallFuncN : public ActionInstant {
public:
    static CallFuncN* create(std::function<void(Node*)> function);

    void update(float progress) override;

    CallFuncN* clone() const override { return create(_function); }
    CallFuncN* reverse() const override { return clone(); }

protected:
    CallFuncN() = default;

private:
    std::function<void(Node*)> _function;
};

}  // namespace engine
