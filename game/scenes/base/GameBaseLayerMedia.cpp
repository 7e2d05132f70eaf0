// The base layer's media utilities: a picture, video or web view fitted into a box, a play-video
// button and the video-load overlay with its countdown.
#include <algorithm>

#include "engine/action/Actions.h"
#include "engine/core/Log.h"
#include "engine/label/Label.h"
#include "engine/resource/TextureCache.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/VideoPlayer.h"
#include "engine/ui/WebView.h"
#include "game/app/GameUtils.h"
#include "game/app/GlobalConstant.h"
#include "game/host/NativeHelper.h"
#include "game/scenes/base/GameBaseLayer.h"

namespace {

// The values are compared with the result of GameUtils::getMediaLinkType, so the two must change
// together.
enum MediaLinkType { MEDIA_PICTURE = 1, MEDIA_VIDEO = 2, MEDIA_WEB_PAGE = 3 };

// A downloaded picture comes from the texture cache, or is asked of the host (null meanwhile).
engine::Sprite* createPicture(const std::string& link) {
    if (!GameUtils::checkLinkIsWebLink(link)) return engine::Sprite::create(link);
    // PushImageData derives its key with the same function, so a picture it stored for this link
    // is found here. Building the key any other way would miss the cache and request the download
    // each time.
    const std::string key = GameUtils::getImageNameFromUrl(link.c_str());
    if (engine::Texture* texture = engine::TextureCache::shared().getTextureForKey(key)) {
        return engine::Sprite::createWithTexture(texture);
    }
    // Only starts the request. The caller gets null now and has to call again after the picture's
    // event to get a sprite.
    NativeHelper::loadImageFromUrl(link.c_str());
    return nullptr;
}

}  // namespace

engine::Node* GameBaseLayer::createMediaGUI(const std::string& link, const engine::Size& size,
                                            const engine::Vec2& point, bool withoutSource) {
    const bool webLink = GameUtils::checkLinkIsWebLink(link);
    switch (GameUtils::getMediaLinkType(link)) {
        case MEDIA_PICTURE: {
            engine::Sprite* picture = createPicture(link);
            if (!picture) return nullptr;
            const engine::Size own = picture->getContentSize();
            if (own.width > 0 && own.height > 0) {
                // The smaller ratio fits the whole picture into the box without distortion: 400 x
                // 300 in a box of 200 x 200 gives min(0.5, 0.67) = 0.5, so it shows at 200 x 150.
                // The size check above avoids dividing by zero.
                picture->setScale(std::min(size.width / own.width, size.height / own.height));
            }
            picture->setPosition(point);
            return picture;
        }
        case MEDIA_VIDEO: {
            engine::ui::VideoPlayer* video = engine::ui::VideoPlayer::create();
            video->setAnchorPoint({0.5f, 0.5f});
            video->setContentSize(size);
            video->setPosition(point);
            // Without a source the caller gets a sized and placed player and must set the video
            // itself before playing.
            if (!withoutSource) {
                if (webLink)
                    video->setURL(link);
                else
                    video->setFileName(link);
            }
            return video;
        }
        // Takes web pages and also any type the cases above do not name, so an unknown link ends
        // up in a web view.
        default: {
            engine::ui::WebView* page = engine::ui::WebView::create();
            page->setAnchorPoint({0.5f, 0.5f});
            page->setContentSize(size);
            page->setPosition(point);
            if (webLink)
                page->loadURL(link);
            else
                page->loadFile(link);
            return page;
        }
    }
}

engine::ui::Button* GameBaseLayer::createPlayButtonVideo(const char* title, engine::Node* parent,
                                                         const engine::Vec2& point) {
    engine::ui::Button* button = engine::ui::Button::create("play_video_bg.png");
    button->setPosition(point);
    if (parent) parent->addChild(button);
    if (engine::Sprite* icon = engine::Sprite::create("btn_playvideo.png")) {
        const engine::Size box = button->getContentSize();
        // Places the icon 20 units from the right edge. In a button 400 wide, an icon 60 wide is
        // centred at x = 400 - 30 - 20 = 350.
        icon->setPosition(box.width - icon->getContentSize().width * 0.5f - 20, box.height * 0.5f);
        // The icon becomes a child of the button's normal-state renderer, not of the button
        // itself, so it follows that renderer's transform and visibility.
        button->getRendererNormal()->addChild(icon);
    }
    button->setTitleFontName("sans-serif-black");
    button->setTitleFontSize(42);
    button->setTitleColor(engine::Color3B::YELLOW);
    button->setTitleText(title ? title : "");
    return button;
}

void GameBaseLayer::startVideoTimeCounter(engine::Node* parent, int seconds) {
    if (!parent) return;
    _videoTimeRemaining = static_cast<float>(seconds);
    const engine::Size box = parent->getContentSize();
    const engine::Color3B grey = engine::Color3B::GRAY;
    engine::LayerColor* overlay =
        engine::LayerColor::create({grey.r, grey.g, grey.b, 150}, box.width, box.height);
    parent->addChild(overlay);
    // A borrowed pointer: the parent owns the overlay. The parent must therefore not drop it while
    // the countdown runs, because stopVideoTimeCounter still uses this pointer.
    _videoLoadingLayer = overlay;

    engine::Sprite* icon = engine::Sprite::createWithSpriteFrameName("icon_loading.png");
    // An empty sprite stands in when the frame is not loaded, so the layout below needs no null
    // checks.
    if (!icon) icon = engine::Sprite::create();
    icon->setScale(GlobalConstant::ABSOLUTE_CONTENT_SCALE);
    icon->setPosition(box.width * 0.5f, box.height * 0.5f);
    icon->runAction(engine::RepeatForever::create(engine::RotateBy::create(1.0f, 360)));
    overlay->addChild(icon);

    engine::Label* label = engine::Label::createWithSystemFont("Đang tải video...", "sans-serif-black", 44);
    // The bounding box includes the scale set above, which the content size would not.
    const float iconHeight = icon->getBoundingBox().size.height;
    // Puts the text 10 units under the icon. With the icon at y = 200 and 80 high, and a label 40
    // high, the label's centre is at 200 - 40 - 20 - 10 = 130.
    label->setPosition(icon->getPositionX(),
                       icon->getPositionY() - iconHeight * 0.5f - label->getContentSize().height * 0.5f - 10);
    overlay->addChild(label);

    // The callback runs on this layer, not on the overlay, so removing the overlay alone would not
    // end the countdown.
    schedule(&GameBaseLayer::timeCounter, 1.0f);
}

void GameBaseLayer::timeCounter(float elapsed) {
    // Subtracts the time that really passed, so late ticks do not stretch the limit. Starting from
    // 3, ticks of 1.0 leave 2, 1 and 0, and the third one ends the countdown.
    _videoTimeRemaining -= elapsed;
    if (_videoTimeRemaining > 0) return;
    // Stopping comes before the handler, so an override may start a new countdown; in the other
    // order, this call would remove it again.
    stopVideoTimeCounter();
    onVideoTimeOutCounter();
}

void GameBaseLayer::stopVideoTimeCounter() {
    _videoTimeRemaining = 0;
    // Clearing the pointer makes a second call harmless, as when a video is ready and the stop is
    // requested after the time has already run out.
    if (_videoLoadingLayer) {
        _videoLoadingLayer->removeFromParentAndCleanup(true);
        _videoLoadingLayer = nullptr;
    }
    unschedule(&GameBaseLayer::timeCounter);
}
