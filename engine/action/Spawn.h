#pragma once

#include <concepts>
#include <initializer_list>
#include <vector>

#include "engine/action/CompositeAction.h"

namespace engine {

// Runs its members together; the duration is the longest of theirs, and the spawn is done when
// every member is.
class Spawn : public CompositeAction {
public:
    // Null when a member is null.
    static Spawn* create(std::initializer_list<FiniteTimeAction*> actions);
    static Spawn* create(const std::vector<FiniteTimeAction*>& actions);
    template <std::derived_from<FiniteTimeAction> First, std::derived_from<FiniteTimeAction>... Rest>
    static Spawn* create(First* first, Rest*... rest) {
        return create({static_cast<FiniteTimeAction*>(first), static_cast<FiniteTimeAction*>(rest)...});
    }

    void startWithTarget(Node* target) override;
    void stop() override;
    bool isDone() const override;

    // Null when a member cannot be copied.
    Spawn* clone() const override;
    // Each member reversed, the shorter ones delayed so that all of them end together.
    Spawn* reverse() const override;

protected:
    Spawn() = default;
    void advance(double dt) override;

private:
    static Spawn* fromMembers(const std::vector<FiniteTimeAction*>& actions);

    std::vector<MemberAction> _members;
};

}  // namespace engine
