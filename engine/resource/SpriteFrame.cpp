/*
 * Keeps a texture region in pixels and converts it to scaled units only when asked. The short
 * create supplies the values of an upright, untrimmed picture to the long one, and init stores
 * what it gets, refusing nothing but a null texture.
 */
#include "engine/resource/SpriteFrame.h"

#include "engine/core/Frame.h"

namespace engine {

SpriteFrame* SpriteFrame::create(Texture* texture, const Rect& rectInPixels, bool rotated,
                                 const Vec2& offsetInPixels, const Size& originalSizeInPixels) {
    return createAutoreleased<SpriteFrame>(texture, rectInPixels, rotated, offsetInPixels,
                                           originalSizeInPixels);
}

SpriteFrame* SpriteFrame::create(Texture* texture, const Rect& rectInPixels) {
    return create(texture, rectInPixels, false, Vec2::ZERO, rectInPixels.size);
}

bool SpriteFrame::init(Texture* texture, const Rect& rectInPixels, bool rotated, const Vec2& offsetInPixels,
                       const Size& originalSizeInPixels) {
    if (!texture) return false;
    _texture = texture;
    _rectInPixels = rectInPixels;
    _rotated = rotated;
    _offsetInPixels = offsetInPixels;
    _originalSizeInPixels = originalSizeInPixels;
    return true;
}

Rect SpriteFrame::getRect() const {
    // Read once, so that origin and size are divided by the same factor: at 2, a rect 64 pixels
    // wide comes out 32 wide.
    const float scale = contentScaleFactor();
    return {_rectInPixels.origin / scale, _rectInPixels.size / scale};
}

Vec2 SpriteFrame::getOffset() const {
    return _offsetInPixels / contentScaleFactor();
}

Size SpriteFrame::getOriginalSize() const {
    return _originalSizeInPixels / contentScaleFactor();
}

}  // namespace engine
