/*
 * Stores a list of frames with their timing and works out the total playing time.
 */
#include "engine/action/Animation.h"

#include <algorithm>

#include "engine/resource/SpriteFrame.h"

namespace engine {

Animation* Animation::create() { return static_cast<Animation*>((new Animation())->autorelease()); }

Animation* Animation::createWithSpriteFrames(const RefVector<SpriteFrame>& frames, float delayPerUnit,
                                             unsigned loops) {
    Animation* animation = create();
    animation->_frames = frames;
    // A negative delay becomes zero, so the duration cannot be negative.
    animation->_delayPerUnit = std::max(0.0f, delayPerUnit);
    animation->_loops = loops;
    return animation;
}

Animation::~Animation() = default;

void Animation::addSpriteFrame(SpriteFrame* frame) {
    if (frame) _frames.pushBack(frame);
}

float Animation::getDuration() const {
    // Six frames at 0.1 s in two loops last 1.2 s; no frames or no loops give 0.
    return static_cast<float>(_frames.size()) * _delayPerUnit * static_cast<float>(_loops);
}

Animation* Animation::clone() const {
    // The copy has its own list but shares the frames in it.
    Animation* copy = createWithSpriteFrames(_frames, _delayPerUnit, _loops);
    copy->_restoreOriginalFrame = _restoreOriginalFrame;
    return copy;
}

}  // namespace engine
