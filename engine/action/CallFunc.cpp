/*
 * Runs a stored function when the instant action takes its step, with or without the target node
 * as argument.
 */
#include "engine/action/CallFunc.h"

#include <utility>

namespace engine {

CallFunc* CallFunc::create(std::function<void()> function) {
    auto* action = new CallFunc();
    action->_function = std::move(function);
    return static_cast<CallFunc*>(action->autorelease());
}

void CallFunc::update(float /*progress*/) {
    // An empty function is skipped, since calling it would throw.
    if (_function) _function();
}

CallFuncN* CallFuncN::create(std::function<void(Node*)> function) {
    auto* action = new CallFuncN();
    action->_function = std::move(function);
    return static_cast<CallFuncN*>(action->autorelease());
}

void CallFuncN::update(float /*progress*/) {
    // Not called once the target is cleared.
    if (_function && _target) _function(_target);
}

}  // namespace engine
