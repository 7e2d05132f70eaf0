/*
 * Builds sprites from files, textures or sheet frames and draws them as one textured quad. The
 * factories find a texture or frame in the shared caches and pass it to an init method, which ends
 * in setTextureRect; that sets the region, the content size and the offset together. draw then
 * derives the texture coordinates and the drawn rectangle from these stored values alone.
 */
#include "engine/scene/Sprite.h"

#include <utility>

#include "engine/core/Frame.h"
#include "engine/core/Log.h"
#include "engine/render/Quad.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/resource/FileUtils.h"
#include "engine/resource/SpriteFrame.h"
#include "engine/resource/SpriteFrameCache.h"
#include "engine/resource/TextureCache.h"

namespace engine {
namespace {

// Runs `init` on a new sprite and hands it out autoreleased. When init fails, the sprite is
// released at once and the caller gets null.
template <class Init>
Sprite* makeSprite(Init init) {
    auto* sprite = new Sprite();
    if (!init(*sprite)) {
        sprite->release();
        return nullptr;
    }
    sprite->autorelease();
    return sprite;
}

Texture* textureFromFile(const std::string& filename) {
    TextureCache& cache = TextureCache::shared();
    if (Texture* texture = cache.getTextureForKey(filename)) return texture;
    // The path is checked before loading because the name may be a sheet frame, not a file; null
    // then lets the caller look elsewhere.
    if (FileUtils::shared().fullPathForFilename(filename).empty()) return nullptr;
    return cache.addImage(filename);
}

Rect wholeTextureRect(const Texture* texture) {
    const Size size = texture->getContentSize();
    return {0, 0, size.width, size.height};
}

}  // namespace

Sprite* Sprite::create() { return createAutoreleased<Sprite>(); }

Sprite* Sprite::create(const std::string& filename) {
    // The file is tried first, so it wins over a sheet frame of the same name.
    if (Texture* texture = textureFromFile(filename)) return createWithTexture(texture);
    // Pictures live either as files or as frames of a loaded sheet.
    if (SpriteFrame* frame = SpriteFrameCache::shared().getSpriteFrameByName(filename)) {
        return createWithSpriteFrame(frame);
    }
    log("missing picture: %s", filename.c_str());
    return nullptr;
}

Sprite* Sprite::create(const std::string& filename, const Rect& rect) {
    Texture* texture = textureFromFile(filename);
    if (!texture) {
        log("missing picture: %s", filename.c_str());
        return nullptr;
    }
    Sprite* sprite = createWithTexture(texture, rect);
    // initWithTexture has filled in the texture's key as the name; the name the caller asked for
    // replaces it.
    if (sprite) sprite->setPictureName(filename);
    return sprite;
}

Sprite* Sprite::createWithTexture(Texture* texture) {
    if (!texture) return nullptr;
    return createWithTexture(texture, wholeTextureRect(texture));
}

Sprite* Sprite::createWithTexture(Texture* texture, const Rect& rect, bool rotated) {
    if (!texture) return nullptr;
    return makeSprite([&](Sprite& s) { return s.initWithTexture(texture, rect, rotated); });
}

Sprite* Sprite::createWithSpriteFrame(SpriteFrame* frame) {
    if (!frame) return nullptr;
    return makeSprite([&](Sprite& s) { return s.initWithSpriteFrame(frame); });
}

Sprite* Sprite::createWithSpriteFrameName(const std::string& frameName) {
    SpriteFrame* frame = SpriteFrameCache::shared().getSpriteFrameByName(frameName);
    if (!frame) {
        log("missing sprite frame: %s", frameName.c_str());
        return nullptr;
    }
    Sprite* sprite = createWithSpriteFrame(frame);
    if (sprite) sprite->setPictureName(frameName);
    return sprite;
}

bool Sprite::init() {
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    return true;
}

bool Sprite::initWithTexture(Texture* texture, const Rect& rect, bool rotated) {
    init();
    _texture = texture;
    // A name that is already set is kept; the texture's key only fills an empty one.
    if (texture && _pictureName.empty()) _pictureName = texture->getKey();
    // Passing the rect's own size as the untrimmed size makes the offset 0.
    setTextureRect(rect, rotated, rect.size);
    return true;
}

bool Sprite::initWithSpriteFrame(SpriteFrame* frame) {
    init();
    setSpriteFrame(frame);
    // False for a null frame makes makeSprite drop the sprite.
    return frame != nullptr;
}

// The old frame is let go because the texture no longer comes from it. With null, drawing stops,
// but the region, content size and picture name keep their last values.
void Sprite::setTexture(Texture* texture) {
    _texture = texture;
    _spriteFrame.reset();
    if (texture) {
        _pictureName = texture->getKey();
        setTextureRect(wholeTextureRect(texture));
    }
}

void Sprite::setTextureRect(const Rect& rect, bool rotated, const Size& untrimmedSize) {
    _rect = rect;
    _rectRotated = rotated;
    setContentSize(untrimmedSize);
    // Centres the pixels in the untrimmed box: a 60 by 40 rect in a 100 by 80 box starts at (20,
    // 20).
    _offsetPosition = {(untrimmedSize.width - rect.size.width) / 2, (untrimmedSize.height - rect.size.height) / 2};
}

void Sprite::setSpriteFrame(SpriteFrame* frame) {
    if (!frame) return;
    // Replacing the old frame can release the last other reference to the new one, for example
    // when the sprite is given its own frame again; this one keeps it alive to the end.
    RefPtr<SpriteFrame> keep(frame);
    _spriteFrame = frame;
    _texture = frame->getTexture();
    setTextureRect(frame->getRect(), frame->isRotated(), frame->getOriginalSize());
    // A trimmed frame's offset moves its pixels from the centre of the untrimmed box.
    _offsetPosition += frame->getOffset();
}

void Sprite::setSpriteFrame(const std::string& frameName) {
    SpriteFrame* frame = SpriteFrameCache::shared().getSpriteFrameByName(frameName);
    if (!frame) {
        log("missing sprite frame: %s", frameName.c_str());
        return;
    }
    setSpriteFrame(frame);
    // Set here because the overload taking a frame leaves the picture name alone.
    _pictureName = frameName;
}

void Sprite::draw(Renderer& renderer, const AffineTransform& nodeToWorld) {
    if (!_texture || getDisplayedOpacity() == 0) return;
    const float scale = contentScaleFactor();
    const float texW = static_cast<float>(_texture->getPixelsWide());
    const float texH = static_cast<float>(_texture->getPixelsHigh());
    if (texW <= 0 || texH <= 0) return;

    // The texture region in 0..1 coordinates, top-left origin.
    const float w = (_rectRotated ? _rect.size.height : _rect.size.width) * scale;
    // _rect.size is the upright size, so a turned 60 by 40 picture covers 40 by 60 in the sheet
    // and the sides are swapped.
    const float h = (_rectRotated ? _rect.size.width : _rect.size.height) * scale;
    // Units become pixels through the scale, then a share of the texture: x = 10 at scale 2 in a
    // texture 200 pixels wide gives 0.1.
    const float left = _rect.origin.x * scale / texW, right = left + w / texW;
    const float top = _rect.origin.y * scale / texH, bottom = top + h / texH;

    // Corners bottom-left, bottom-right, top-left, top-right of the drawn picture.
    // Turned 90° clockwise in the sheet, the picture's left edge lies along the region's top.
    QuadTexCoords uv = _rectRotated ? QuadTexCoords{Vec2{left, top}, {left, bottom}, {right, top}, {right, bottom}}
                                    : QuadTexCoords{Vec2{left, bottom}, {right, bottom}, {left, top}, {right, top}};
    // The corners are stored in left-right pairs, so flipping X swaps within each pair, and
    // flipping Y swaps the bottom pair with the top one. The two can be combined.
    if (isFlippedX()) uv = {uv[1], uv[0], uv[3], uv[2]};
    if (isFlippedY()) uv = {uv[2], uv[3], uv[0], uv[1]};

    const Rect drawn{_offsetPosition, _rect.size};
    renderer.addTriangles(makeQuad(_texture.get(), nodeToWorld, drawn, uv, Color4B{getDisplayedColor(), getDisplayedOpacity()}));
}

}  // namespace engine
