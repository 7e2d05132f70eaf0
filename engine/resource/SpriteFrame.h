#pragma once

#include "engine/core/Geometry.h"
#include "engine/core/Ref.h"
#include "engine/core/RefPtr.h"
#include "engine/core/Vec2.h"
#include "engine/render/Texture.h"

namespace engine {

// A named part of a texture: where a picture's pixels are, whether they are stored turned 90°,
// and how the trimmed pixels sit in the untrimmed picture. Stored in pixels; the unit getters
// divide by the content scale factor in force when they are called.
class SpriteFrame : public Ref {
  public:
    // Autoreleased; null without a texture. `rectInPixels` is top-left based with the sprite's
    // own width and height (a rotated frame occupies height x width texture pixels).
    static SpriteFrame* create(Texture* texture, const Rect& rectInPixels, bool rotated,
                               const Vec2& offsetInPixels, const Size& originalSizeInPixels);
    // The whole rect, upright, untrimmed.
    static SpriteFrame* create(Texture* texture, const Rect& rectInPixels);

    [[nodiscard]] bool init(Texture* texture, const Rect& rectInPixels, bool rotated,
                            const Vec2& offsetInPixels, const Size& originalSizeInPixels);

    Texture* getTexture() const { return _texture.get(); }
    const Rect& getRectInPixels() const { return _rectInPixels; }
    Rect getRect() const;
    bool isRotated() const { return _rotated; }
    // Centre of the trimmed pixels relative to the untrimmed picture's centre, y up.
    const Vec2& getOffsetInPixels() const { return _offsetInPixels; }
    Vec2 getOffset() const;
    const Size& getOriginalSizeInPixels() const { return _originalSizeInPixels; }
    Size getOriginalSize() const;

    SpriteFrame() = default;

  private:
    RefPtr<Texture> _texture;
    Rect _rectInPixels;
    bool _rotated = false;
    Vec2 _offsetInPixels;
    Size _originalSizeInPixels;
};

}  // namespace engine
