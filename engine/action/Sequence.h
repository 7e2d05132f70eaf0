#pragma once

#include <concepts>
#include <initializer_list>
#include <vector>

#include "engine/action/CompositeAction.h"

namespace engine {

// Runs its members one after another; the duration is the sum of theirs. Instant members take
// no time: leading ones all run in the first step, in order, and a sequence of instant actions
// completes in one step. Time left over when a member ends goes to the next one.
class Sequence : public CompositeAction {
public:
    // Null when a member is null.
    static Sequence* create(std::initializer_list<FiniteTimeAction*> actions);
    static Sequence* create(const std::vector<FiniteTimeAction*>& actions);
    template <std::derived_from<FiniteTimeAction> First, std::derived_from<FiniteTimeAction>... Rest>
    static Sequence* create(First* first, Rest*... rest) {
        return create({static_cast<FiniteTimeAction*>(first), static_cast<FiniteTimeAction*>(rest)...});
    }

    void startWithTarget(Node* target) override;
    void stop() override;
    bool isDone() const override { return _current >= _members.size(); }

    // Null when a member cannot be copied.
    Sequence* clone() const override;
    // The reversed members in reverse order; null when one of them has no reverse.
    Sequence* reverse() const override;

protected:
    Sequence() = default;
    void advance(double dt) override;

private:
    static Sequence* fromMembers(const std::vector<FiniteTimeAction*>& actions);

    std::vector<MemberAction> _members;
    size_t _current = 0;
};

}  // namespace engine
