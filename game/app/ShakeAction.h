#pragma once

#include <cstdint>

#include "engine/action/Action.h"
#include "engine/core/Vec2.h"

// Jitters its node around where it started and puts it back. It measures its progress on the
// logic clock from the frame it starts in, not by the engine's progress (which would count time
// left over from a sequence's earlier member and so jitter one frame fewer), and stops jittering
// at 95 % of its duration, so the node is already at rest when the engine ends the action.
class ShakeAction : public engine::ActionInterval {
public:
    static ShakeAction* actionWithDuration(float duration, float strength);
    static ShakeAction* actionWithDuration(float duration, float strengthX, float strengthY);

    bool initWithDuration(float duration, float strengthX, float strengthY);

    void startWithTarget(engine::Node* target) override;
    void stop() override;
    // The engine's progress is not used: see the class comment.
    void update(float progress) override;

    ShakeAction* clone() const override;

protected:
    friend struct engine::RefFactory;
    ShakeAction() = default;

private:
    void putBack(engine::Node* target);

    engine::Vec2 _initialPosition;
    float _strengthX = 0;
    float _strengthY = 0;
    bool _stopped = false;
    int64_t _startTime = 0;    // logic ms
    int64_t _elapsed = 0;      // logic ms
    float _shakeDuration = 0;  // s
};
