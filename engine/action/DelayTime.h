#pragma once

#include "engine/action/Action.h"

namespace engine {

// Does nothing for its duration; a pause inside a sequence.
class DelayTime : public ActionInterval {
public:
    static DelayTime* create(float duration);

    DelayTime* clone() const override { return create(_duration); }
    DelayTime* reverse() const override { return create(_duration); }

protected:
    DelayTime() = default;
};

}  // namespace engine
