#pragma once

#include "engine/action/Action.h"

namespace engine {

// Blinks the node `blinks` times over the duration: each blink spends its first half with the
// visibility flipped and its second half back as it was. The node's own visibility is put back
// when the blink ends or is stopped.
class Blink : public ActionInterval {
public:
    static Blink* create(float duration, unsigned blinks);

    void startWithTarget(Node* target) override;
    void update(float progress) override;
    void stop() override;

    Blink* clone() const override { return create(_duration, _blinks); }
    Blink* reverse() const override { return clone(); }

protected:
    Blink() = default;

private:
    unsigned _blinks = 1;
    bool _originalVisible = true;
};

}  // namespace engine
