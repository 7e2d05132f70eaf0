#pragma once

#include "engine/action/Action.h"

namespace engine {

// Scales the node to the given factors, reached exactly at the end.
class ScaleTo : public ActionInterval {
public:
    static ScaleTo* create(float duration, float scale) { return create(duration, scale, scale); }
    static ScaleTo* create(float duration, float scaleX, float scaleY);

    void startWithTarget(Node* target) override;
    void update(float progress) override;

    ScaleTo* clone() const override;

protected:
    ScaleTo() = default;

    float _startX = 1, _startY = 1;
    float _endX = 1, _endY = 1;
};

// Multiplies the node's scale by the given factors over the duration.
class ScaleBy : public ScaleTo {
public:
    static ScaleBy* create(float duration, float factor) { return create(duration, factor, factor); }
    static ScaleBy* create(float duration, float factorX, float factorY);

    void startWithTarget(Node* target) override;

    ScaleBy* clone() const override;
    // Null for a zero factor, which cannot be undone.
    ScaleBy* reverse() const override;

protected:
    ScaleBy() = default;

private:
    float _factorX = 1, _factorY = 1;
};

}  // namespace engine
