#pragma once

#include "engine/action/Action.h"
#include "engine/core/RefPtr.h"

namespace engine {

class Animation;
class Sprite;
class SpriteFrame;

// Plays an animation on a sprite: frame i of a loop shows from i × delay; the duration is
// frames × delay × loops. On a node that is not a sprite it only takes its time.
class Animate : public ActionInterval {
public:
    // Null when the animation is null.
    static Animate* create(Animation* animation);

    void startWithTarget(Node* target) override;
    void update(float progress) override;
    void stop() override;

    Animation* getAnimation() const { return _animation.get(); }
    Animate* clone() const override;
    // The frames in reverse order.
    Animate* reverse() const override;

protected:
    Animate() = default;
    ~Animate() override;

private:
    RefPtr<Animation> _animation;
    Sprite* _sprite = nullptr;  // the target, when it is a sprite
    RefPtr<SpriteFrame> _originalFrame;
    long _shownUnit = -1;  // frame counted over all loops, -1 before the first
};

}  // namespace engine
