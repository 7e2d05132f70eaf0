/*
 * Builds the still scenery of a play scene out of sprites, starts the shared part of a game and
 * puts the layer into a scene. The layout steps place pieces in the layer's own units; the layer
 * is scaled as a whole, so the footer's scale and the pause button's offset are divided by that
 * factor. The steps also fill `_character`, `_gun` and the aim's side limits, and the backdrop
 * needs `_gunLineY` set beforehand.
 */
#include <algorithm>
#include <cstdlib>

#include "engine/core/Clock.h"
#include "engine/director/Director.h"
#include "engine/resource/SpriteFrameCache.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "game/app/AppDelegate.h"
#include "game/app/GlobalConstant.h"
#include "game/host/NativeHelper.h"
#include "game/playfield/PlayFieldLayer.h"
#include "game/replay/Recorder.h"
#include "game/scenes/base/PictureOrBlank.h"

namespace {

constexpr int Z_FRAME = 10;
constexpr int Z_FOOTER = 11;

}  // namespace

engine::Scene* PlayFieldLayer::sceneScaledAndShifted(PlayFieldLayer* layer) {
    engine::Scene* scene = engine::Scene::create();
    // A null layer still yields a scene, just an empty one, so a failed layer does not reach the
    // caller as a null result.
    if (!layer) return scene;
    scene->addChild(layer);
    layer->setScale(GlobalConstant::ABSOLUTE_CONTENT_SCALE);
    layer->setPositionY(GlobalConstant::layerAdjustPosY);
    return scene;
}

bool PlayFieldLayer::initPlayScene(GAME_MODE mode, GameSkills skill,
                                   std::initializer_list<const char*> sheets) {
    if (!GameBaseLayer::init()) return false;
    _gameMode = mode;
    _skill = skill;
    NativeHelper::setShowAdsPosition(false);
    // The host's seed (a ranked game's ticket), a replay's, or the engine clock's second; a
    // driver's fixed seed then overrides it. The recording starts here: this is frame 0.
    replay::Recorder::shared().beginGame(this, mode, skill);
    engine::SpriteFrameCache& frames = engine::SpriteFrameCache::shared();
    for (const char* sheet : sheets) frames.addSpriteFramesWithFile(sheet);
    return true;
}

engine::Sprite* PlayFieldLayer::layOutBackdrop(const engine::Size& field, const engine::Size& game, int characterTag) {
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    engine::Sprite* background = pictureOrBlank("background_play.png");
    background->setPosition(field.width / 2, field.height / 2);
    addChild(background, -100, TAG_BACKGROUND);

    engine::Sprite* header = pictureOrBlank("play_header.png");
    header->setPosition(game.width / 2, game.height - header->getBoundingBox().size.height / 2);
    addChild(header, 10);

    layOutWalls(visible);

    engine::Sprite* band = pictureOrBlank("rubberband.png");
    band->setPosition(field.width / 2, _gunLineY);
    addChild(band, -99, TAG_RUBBER_BAND);

    engine::Sprite* grass = pictureOrBlank("grass_ip5.png");
    engine::Sprite* measure = pictureOrBlank("grass.png");  // measured only, never shown
    grass->setAnchorPoint({0.5f, 0});
    grass->setPosition(measure->getBoundingBox().size.width / 2, -88);
    addChild(grass, -99);

    _character = pictureOrBlank("character2.png");
    const engine::Size characterSize = _character->getContentSize();
    _character->setPosition(field.width - characterSize.width / 2, characterSize.height / 2);
    _character->setVisible(false);
    addChild(_character, 10, characterTag);
    return header;
}

void PlayFieldLayer::layOutNextEggSignAndFooter(const engine::Size& field) {
    _nextEggSign = pictureOrBlank("play_show_egg.png");
    _nextEggSign->setPosition(0.8f * field.width, 20);
    addChild(_nextEggSign, 10);
    layOutFooter(engine::Director::getInstance()->getVisibleSize());
}

void PlayFieldLayer::layOutPauseAndGun(const engine::Size& field, const engine::Size& game) {
    const float S = GlobalConstant::ABSOLUTE_CONTENT_SCALE;
    engine::Sprite* pause = pictureOrBlank("btn_pause.png");
    const engine::Size pauseSize = pause->getContentSize();
    // Dividing by S cancels the layer's scale in the offset, so the gap to the corner follows the
    // picture's unscaled size: a button 100 wide with S = 2 sits 20 units in, 40 after scaling.
    pause->setPosition(game.width - 0.4f * pauseSize.width / S, game.height - 0.55f * pauseSize.height / S);
    addChild(pause, 11, TAG_PAUSE_BUTTON);

    _gun = pictureOrBlank("gun.png");
    const engine::Size gunSize = _gun->getContentSize();
    _gun->setPosition(field.width / 2, gunSize.height / 2);
    addChild(_gun, -98, TAG_GUN);
    // Reaches 0.65 gun widths to each side, cut to whole units: a gun at x = 320 and 90 wide gives
    // 261 and 378. The gun must be positioned first, since its x is the centre.
    _aim.minX = static_cast<int>(_gun->getPositionX() - 0.65f * gunSize.width);
    _aim.maxX = static_cast<int>(_gun->getPositionX() + 0.65f * gunSize.width);
}

void PlayFieldLayer::layOutWalls(const engine::Size& visible) {
    const engine::Size game = GlobalConstant::gameSize;
    engine::Sprite* left = pictureOrBlank("bg_wall_big_left.png");
    const float leftWidth = left->getBoundingBox().size.width;
    left->setAnchorPoint({0, 1});
    left->setPosition(-0.05f * leftWidth, game.height);
    addChild(left, Z_FRAME);

    engine::Sprite* right = pictureOrBlank("bg_wall_big_right.png");
    right->setAnchorPoint({1, 1});
    // The overhang uses the left wall's width on both sides, so the two walls stick out equally
    // even if their pictures differ: 200 wide gives 10 units.
    right->setPosition(game.width + 0.05f * leftWidth, game.height);
    addChild(right, Z_FRAME);

    // Height over width: 1024 by 768 gives 1.33 and gets the outer pair, 960 by 640 gives exactly
    // 1.5 and does not.
    if (visible.height / visible.width < 1.5f) {
        engine::Sprite* outerLeft = pictureOrBlank("bg_wall_big_left.png");
        outerLeft->setFlippedX(true);
        // Anchored by its right edge at the x where the inner wall's left edge lies, so the two
        // copies meet without a gap.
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
    // A 960 by 640 screen (1.5) stays without the mirrored copy; 1136 by 640 (1.775) gets it.
    if (visible.height / visible.width > 1.51f) {
        engine::Sprite* mirrored = pictureOrBlank("play_footer.png");
        mirrored->setFlippedY(true);
        mirrored->setScale(1 / S);
        // The top anchor here and the bottom anchor of the footer share one y, so the copy hangs
        // directly below the footer's lower edge.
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
    // The clamp must come before the narrowing cast: a brightness of 120 gives 306, which would
    // wrap to 50 as a `uint8_t`. A brightness of 50 gives 127.
    background->setOpacity(static_cast<uint8_t>(std::clamp(opacity, 0, 255)));
}
