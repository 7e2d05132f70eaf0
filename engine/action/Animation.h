#pragma once

#include "engine/core/Ref.h"
#include "engine/core/RefVector.h"

namespace engine {

class SpriteFrame;

// The frames of a flip-book animation and its timing: each frame shows for `delayPerUnit`
// seconds, the whole list plays `loops` times. Holds a reference to each frame.
class Animation : public Ref {
public:
    static Animation* create();
    static Animation* createWithSpriteFrames(const RefVector<SpriteFrame>& frames, float delayPerUnit,
                                             unsigned loops = 1);

    void addSpriteFrame(SpriteFrame* frame);
    const RefVector<SpriteFrame>& getFrames() const { return _frames; }

    float getDelayPerUnit() const { return _delayPerUnit; }
    void setDelayPerUnit(float delay) { _delayPerUnit = delay; }
    unsigned getLoops() const { return _loops; }
    void setLoops(unsigned loops) { _loops = loops; }
    // Whether an animation that ends or is stopped puts the sprite's previous frame back.
    bool getRestoreOriginalFrame() const { return _restoreOriginalFrame; }
    void setRestoreOriginalFrame(bool restore) { _restoreOriginalFrame = restore; }

    // All loops.
    float getDuration() const;
    Animation* clone() const;

protected:
    Animation() = default;
    ~Animation() override;

private:
    RefVector<SpriteFrame> _frames;
    float _delayPerUnit = 0;
    unsigned _loops = 1;
    bool _restoreOriginalFrame = false;
};

}  // namespace engine
