/*
 * Maps progress to a frame of an animation and shows it on the target sprite. Starting remembers
 * the sprite's current frame, updates change the frame only when a new unit is reached, and
 * stopping puts the remembered one back if the animation asks for it.
 */
#include "engine/action/Animate.h"

#include <algorithm>
#include <cmath>

#include "engine/action/Animation.h"
#include "engine/core/Log.h"
#include "engine/resource/SpriteFrame.h"
#include "engine/scene/Sprite.h"

namespace engine {
namespace {

// Frame boundaries fall on whole frames of 1/60 s; float progress may land a hair short.
constexpr double kUnitTolerance = 1e-4;

}  // namespace

Animate* Animate::create(Animation* animation) {
    if (!animation) {
        log("Animate: the animation is null");
        return nullptr;
    }
    auto* action = new Animate();
    // The duration is read once; changing the animation's delay or loops later does not change it.
    action->initWithDuration(animation->getDuration());
    action->_animation = animation;
    return static_cast<Animate*>(action->autorelease());
}

Animate::~Animate() = default;

void Animate::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Null for any other kind of node, which makes update and stop leave the node alone.
    _sprite = dynamic_cast<Sprite*>(target);
    _originalFrame = _sprite ? _sprite->getSpriteFrame() : nullptr;
    // No unit matches -1, so the first update sets a frame.
    _shownUnit = -1;
}

void Animate::update(float progress) {
    const RefVector<SpriteFrame>& frames = _animation->getFrames();
    const long units = static_cast<long>(frames.size()) * _animation->getLoops();
    if (!_sprite || units == 0) return;
    const double position =
        std::floor(static_cast<double>(progress) * static_cast<double>(units) + kUnitTolerance);
    // Four frames in two loops make 8 units: progress 0.625 gives unit 5, which is frame 1 of the
    // second loop. Progress 1 gives 8, held at 7 so that the last frame stays.
    const long unit = std::clamp(static_cast<long>(position), 0L, units - 1);
    if (unit == _shownUnit) return;
    _shownUnit = unit;
    _sprite->setSpriteFrame(frames.at(static_cast<size_t>(unit) % frames.size()));
}

void Animate::stop() {
    if (_sprite && _originalFrame && _animation->getRestoreOriginalFrame())
        _sprite->setSpriteFrame(_originalFrame.get());
    _sprite = nullptr;
    _originalFrame.reset();
    ActionInterval::stop();
}

// The animation is copied too, so changing the settings of one does not affect the other.
Animate* Animate::clone() const { return create(_animation->clone()); }

Animate* Animate::reverse() const {
    RefVector<SpriteFrame> reversed;
    const RefVector<SpriteFrame>& frames = _animation->getFrames();
    for (auto it = frames.items().rbegin(); it != frames.items().rend(); ++it) reversed.pushBack(*it);
    Animation* animation =
        Animation::createWithSpriteFrames(reversed, _animation->getDelayPerUnit(), _animation->getLoops());
    // The factory has no parameter for this flag, so it is carried over separately.
    animation->setRestoreOriginalFrame(_animation->getRestoreOriginalFrame());
    return create(animation);
}

}  // namespace engine
