/*
 * Fades a node by blending between the opacity read at start and a fixed target. FadeIn and
 * FadeOut only preset that target to 255 or 0 and inherit the rest.
 */
#include "engine/action/Fade.h"

#include "engine/action/Interpolate.h"
#include "engine/scene/Node.h"

namespace engine {

FadeTo* FadeTo::create(float duration, uint8_t opacity) {
    auto* action = new FadeTo();
    action->initWithDuration(duration);
    action->_to = opacity;
    return static_cast<FadeTo*>(action->autorelease());
}

void FadeTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Read at each start, so a repeated or reused fade sets off from the node's current opacity.
    _from = target->getOpacity();
}

void FadeTo::update(float progress) {
    if (_target) _target->setOpacity(detail::lerpByte(_from, _to, progress));
}

FadeTo* FadeTo::clone() const { return create(_duration, _to); }

FadeIn* FadeIn::create(float duration) {
    auto* action = new FadeIn();
    action->initWithDuration(duration);
    action->_to = 255;
    return static_cast<FadeIn*>(action->autorelease());
}

FadeIn* FadeIn::clone() const { return create(_duration); }

// The reverse heads for 0, whatever opacity this fade started from.
FadeTo* FadeIn::reverse() const { return FadeOut::create(_duration); }

FadeOut* FadeOut::create(float duration) {
    auto* action = new FadeOut();
    action->initWithDuration(duration);
    action->_to = 0;
    return static_cast<FadeOut*>(action->autorelease());
}

FadeOut* FadeOut::clone() const { return create(_duration); }

FadeTo* FadeOut::reverse() const { return FadeIn::create(_duration); }

}  // namespace engine
