/*
 * Gives widgets their picture sprites: addPictureSprite makes an empty hidden child, and
 * loadPicture fills a sprite from a sheet frame or a file and reports whether it worked.
 */
#include "engine/ui/WidgetPicture.h"

#include "engine/core/Log.h"
#include "engine/resource/SpriteFrameCache.h"

namespace engine::ui {

bool loadPicture(Sprite& sprite, const std::string& name, Widget::TextureResType type) {
    // Every failure returns before the sprite is touched, so it keeps its earlier picture and
    // name.
    if (name.empty()) return false;
    if (type == Widget::TextureResType::PLIST) {
        SpriteFrame* frame = SpriteFrameCache::shared().getSpriteFrameByName(name);
        if (!frame) {
            log("missing sprite frame: %s", name.c_str());
            return false;
        }
        sprite.setSpriteFrame(frame);
    } else {
        // Sprite::create knows where pictures live; borrow its lookup, keep our sprite.
        Sprite* loaded = Sprite::create(name);
        if (!loaded) return false;
        // A frame is preferred because the name may have resolved to part of a sheet.
        if (SpriteFrame* frame = loaded->getSpriteFrame()) {
            sprite.setSpriteFrame(frame);
        } else {
            sprite.setTexture(loaded->getTexture());
        }
    }
    sprite.setPictureName(name);
    return true;
}

Sprite* addPictureSprite(Node& owner, int localZOrder) {
    Sprite* sprite = Sprite::create();
    // There is no picture yet, and loadPicture doesn't change visibility, so showing it is up to
    // the caller.
    sprite->setVisible(false);
    owner.addChild(sprite, localZOrder);
    return sprite;
}

}  // namespace engine::ui
