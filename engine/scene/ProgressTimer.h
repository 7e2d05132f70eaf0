#pragma once

#include "engine/core/RefPtr.h"
#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"

namespace engine {

// Shows part of a sprite: a bar that grows from `midpoint` along `barChangeRate`, or a radial
// sweep. Percentage 0 shows nothing, 100 the whole sprite.
class ProgressTimer : public Node {
public:
    enum class Type { RADIAL, BAR };

    static ProgressTimer* create(Sprite* sprite);
    bool initWithSprite(Sprite* sprite);

    void setType(Type type) { _type = type; }
    Type getType() const { return _type; }
    // Clamped to 0..100.
    void setPercentage(float percentage);
    float getPercentage() const { return _percentage; }
    // Where the bar starts (0..1 in the sprite's box): (0, 0.5) grows from the left.
    void setMidpoint(const Vec2& midpoint) { _midpoint = midpoint; }
    const Vec2& getMidpoint() const { return _midpoint; }
    // Which axes the bar grows along: (1, 0) horizontally only.
    void setBarChangeRate(const Vec2& rate) { _barChangeRate = rate; }
    const Vec2& getBarChangeRate() const { return _barChangeRate; }
    void setReverseDirection(bool reverse) { _reverseDirection = reverse; }
    bool isReverseDirection() const { return _reverseDirection; }
    Sprite* getSprite() const { return _sprite.get(); }

    // The shown part of the sprite's box, in the timer's units (bar type).
    Rect getVisibleBarRect() const;

    std::string getDescription() const override { return "ProgressTimer"; }
    void draw(Renderer& renderer, const AffineTransform& nodeToWorld) override;

    ProgressTimer() = default;

private:
    RefPtr<Sprite> _sprite;
    Type _type = Type::RADIAL;
    float _percentage = 0;
    Vec2 _midpoint{0.5f, 0.5f};
    Vec2 _barChangeRate{1, 1};
    bool _reverseDirection = false;
};

}  // namespace engine
