/*
 * Builds an autoreleased interval action that changes nothing on its node.
 */
#include "engine/action/DelayTime.h"

namespace engine {

DelayTime* DelayTime::create(float duration) {
    auto* action = new DelayTime();
    action->initWithDuration(duration);
    return static_cast<DelayTime*>(action->autorelease());
}

}  // namespace engine
