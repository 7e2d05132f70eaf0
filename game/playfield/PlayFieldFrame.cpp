#include <algorithm>

#include "engine/scene/Sprite.h"
#include "game/app/GlobalConstant.h"
#include "game/playfield/PlayFieldLayer.h"
#include "game/scenes/base/PictureOrBlank.h"

namespace {

constexpr int TAG_BACKGROUND = 0;
constexpr int Z_FRAME = 10;
constexpr int Z_FOOTER = 11;

}  // namespace

void PlayFieldLayer::layOutWalls(const engine::Size& visible) {
    const engine::Size game = GlobalConstant::gameSize;
    engine::Sprite* left = pictureOrBlank("bg_wall_big_left.png");
    const float leftWidth = left->getBoundingBox().size.width;
    left->setAnchorPoint({0, 1});
    left->setPosition(-0.05f * leftWidth, game.height);
    addChild(left, Z_FRAME);

    engine::Sprite* right = pictureOrBlank("bg_wall_big_right.png");
    right->setAnchorPoint({1, 1});
    right->setPosition(game.width + 0.05f * leftWidth, game.height);
    addChild(right, Z_FRAME);

    if (visible.height / visible.width < 1.5f) {
        engine::Sprite* outerLeft = pictureOrBlank("bg_wall_big_left.png");
        outerLeft->setFlippedX(true);
        outerLeft->setAnchorPoint({1, 1});
        outerLeft->setPosition(-0.05f * leftWidth, game.height);
        addChild(outerLeft, Z_FRAME);

        engine::Sprite* outerRight = pictureOrBlank("bg_wall_big_right.png");
        outerRight->setFlippedX(true);
        outerRight->setAnchorPoint({0, 1});
        outerRight->setPosition(game.width + 0.05f * leftWidth, game.height);
        addChild(outerRight, Z_FRAME);
    }
}

void PlayFieldLayer::layOutFooter(const engine::Size& visible) {
    const float S = GlobalConstant::ABSOLUTE_CONTENT_SCALE;
    engine::Sprite* footer = pictureOrBlank("play_footer.png");
    footer->setScale(1 / S);
    footer->setAnchorPoint({0.5f, 0});
    const float footerWidth = footer->getBoundingBox().size.width;
    footer->setPosition(footerWidth / 2, -60 / S);
    if (visible.height / visible.width > 1.51f) {
        engine::Sprite* mirrored = pictureOrBlank("play_footer.png");
        mirrored->setFlippedY(true);
        mirrored->setScale(1 / S);
        mirrored->setAnchorPoint({0.5f, 1});
        mirrored->setPosition(footerWidth / 2, -60 / S);
        addChild(mirrored, Z_FOOTER);
    }
    addChild(footer, Z_FOOTER);
}

void PlayFieldLayer::applyBackgroundBrightness() {
    engine::Node* background = getChildByTag(TAG_BACKGROUND);
    if (!background) return;
    const int opacity = static_cast<int>(GlobalConstant::backgroundBrightness / 100.0f * 255);
    background->setOpacity(static_cast<uint8_t>(std::clamp(opacity, 0, 255)));
}
