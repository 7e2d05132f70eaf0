/*
 * Shows the cached picture at once if there is one; otherwise init puts up the sample icon and
 * asks the host to load the image. When the load succeeds, onSuccessLoadImage repeats the cache
 * lookup. Both routes meet in showCachedPicture, which derives the cache key from the image link.
 */
#include "game/online/ButtonAppInfo.h"

#include "engine/label/Label.h"
#include "engine/resource/SpriteFrame.h"
#include "engine/resource/SpriteFrameCache.h"
#include "engine/resource/TextureCache.h"
#include "engine/scene/Sprite.h"
#include "game/app/GameUtils.h"
#include "game/host/NativeHelper.h"
#include "game/online/AppInfo.h"

ButtonAppInfo* ButtonAppInfo::create(AppInfo* info) {
    return engine::createAutoreleased<ButtonAppInfo>(info);
}

bool ButtonAppInfo::init(AppInfo* info) {
    if (!info || !Button::init()) return false;
    // Set before showCachedPicture, which reads the link through it.
    _appInfo = info;
    if (showCachedPicture()) return true;
    loadTextureNormal(SAMPLE_ICON);
    NativeHelper::loadImageFromUrl(info->getImageLink().c_str());
    return true;
}

void ButtonAppInfo::onSuccessLoadImage() {
    showCachedPicture();
}

bool ButtonAppInfo::showCachedPicture() {
    const std::string key = GameUtils::getImageNameFromUrl(_appInfo->getImageLink().c_str());
    engine::Texture* texture = engine::TextureCache::shared().getTextureForKey(key);
    if (!texture) return false;
    // A fresh frame each time: a picture downloaded again replaces the texture under the key.
    engine::SpriteFrameCache& frames = engine::SpriteFrameCache::shared();
    engine::SpriteFrame* frame =
        engine::SpriteFrame::create(texture, {{0, 0}, texture->getContentSizeInPixels()});
    if (!frame) return false;
    frames.addSpriteFrame(frame, key);
    // PLIST makes the button look the key up among the sprite frames, so the frame has to be added
    // first.
    loadTextureNormal(key, TextureResType::PLIST);
    const engine::Size picture = getContentSize();
    const engine::Size slot = iconSize();
    // Each axis has its own scale: a 128 by 256 picture in a 64 by 64 slot gets 0.5 and 0.25. The
    // test above keeps an empty picture from dividing by zero.
    if (picture.width > 0 && picture.height > 0)
        setScale(slot.width / picture.width, slot.height / picture.height);
    return true;
}

engine::Size ButtonAppInfo::iconSize() {
    engine::Texture* sample = engine::TextureCache::shared().addImage(SAMPLE_ICON);
    return sample ? sample->getContentSize() : engine::Size{};
}
