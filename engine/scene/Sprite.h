#pragma once

#include <string>

#include "engine/core/RefPtr.h"
#include "engine/scene/Node.h"

namespace engine {

class SpriteFrame;
class Texture;

// A textured rectangle: a whole picture, part of one, or a frame of a sprite sheet. The content
// size is the frame's untrimmed size; a trimmed frame's pixels sit at its offset inside that box.
class Sprite : public Node {
public:
    static Sprite* create();
    // From a picture file or a sheet frame name; null (and a log line) when it is missing.
    static Sprite* create(const std::string& filename);
    static Sprite* create(const std::string& filename, const Rect& rect);
    static Sprite* createWithTexture(Texture* texture);
    static Sprite* createWithTexture(Texture* texture, const Rect& rect, bool rotated = false);
    static Sprite* createWithSpriteFrame(SpriteFrame* frame);
    static Sprite* createWithSpriteFrameName(const std::string& frameName);

    bool init() override;
    bool initWithTexture(Texture* texture, const Rect& rect, bool rotated);
    bool initWithSpriteFrame(SpriteFrame* frame);

    // The whole texture, or none.
    void setTexture(Texture* texture);
    Texture* getTexture() const { return _texture.get(); }

    // Part of the texture in units, measured from the texture's top-left corner (as sheets are);
    // `untrimmedSize` becomes the content size. A rotated rect is stored turned 90° clockwise.
    void setTextureRect(const Rect& rect, bool rotated, const Size& untrimmedSize);
    void setTextureRect(const Rect& rect) { setTextureRect(rect, false, rect.size); }
    const Rect& getTextureRect() const { return _rect; }
    bool isTextureRectRotated() const { return _rectRotated; }
    // Lower-left corner of the drawn pixels inside the content box, in units.
    const Vec2& getOffsetPosition() const { return _offsetPosition; }

    void setSpriteFrame(SpriteFrame* frame);
    // Looks the name up in the sprite-frame cache; a missing name logs and leaves the sprite as is.
    void setSpriteFrame(const std::string& frameName);
    SpriteFrame* getSpriteFrame() const { return _spriteFrame.get(); }
    bool isFrameDisplayed(const SpriteFrame* frame) const { return _spriteFrame.get() == frame; }

    // The picture file or frame name the sprite shows, for dumps.
    const std::string& getPictureName() const { return _pictureName; }
    void setPictureName(const std::string& name) { _pictureName = name; }

    std::string getDescription() const override { return "Sprite"; }
    void draw(Renderer& renderer, const AffineTransform& nodeToWorld) override;

    Sprite() = default;

private:
    RefPtr<Texture> _texture;
    RefPtr<SpriteFrame> _spriteFrame;
    Rect _rect;
    bool _rectRotated = false;
    Vec2 _offsetPosition;
    std::string _pictureName;
};

}  // namespace engine
