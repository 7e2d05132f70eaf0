/*
 * Runs the start of the game as a chain of steps, each triggered by the one before. The end of the
 * entry transition installs default settings and schedules the load; the load reads the user
 * settings and sprite sheets and then asks the host for the saved data. The host's answer starts
 * the bar's fill, and the end of the fill opens the menu. The bar therefore shows a fixed
 * three-second animation, not the real progress of the load.
 */
#include "game/scenes/loading/LoadingScene.h"

#include <json/value.h>

#include "engine/action/Actions.h"
#include "engine/director/Director.h"
#include "engine/resource/SettingsStore.h"
#include "engine/resource/SpriteFrameCache.h"
#include "engine/scene/ProgressTimer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/TransitionFade.h"
#include "game/app/GameUtils.h"
#include "game/host/NativeHelper.h"
#include "game/online/GameSettings.h"
#include "game/scenes/base/PictureOrBlank.h"
#include "game/scenes/loading/UserSettings.h"
#include "game/scenes/menu/MenuScene.h"

engine::Scene* LoadingScene::createScene() {
    engine::Scene* scene = engine::Scene::create();
    // If the layer cannot be created the scene is still returned, just empty.
    if (LoadingScene* layer = create()) scene->addChild(layer);
    return scene;
}

LoadingScene* LoadingScene::create() {
    return engine::createAutoreleased<LoadingScene>();
}

bool LoadingScene::init() {
    if (!GameBaseLayer::init()) return false;
    createGUI();
    return true;
}

void LoadingScene::createGUI() {
    const engine::Director& director = *engine::Director::getInstance();
    const engine::Size visible = director.getVisibleSize();
    const engine::Vec2 origin = director.getVisibleOrigin();

    // A missing picture is logged by the sprite factory; the splash still shows what it has.
    if (engine::Sprite* splash = engine::Sprite::create("loading.png")) {
        splash->setPosition(visible.width / 2, visible.height / 2);
        addChild(splash);
    }
    engine::Sprite* barBackground = pictureOrBlank("loadingbar_bg.png");
    barBackground->setPosition(origin.x + visible.width / 2, visible.height * 0.1f);
    addChild(barBackground);

    engine::Sprite* bar = pictureOrBlank("loadingbar.png");
    _progressBar = engine::ProgressTimer::create(bar);
    _progressBar->setType(engine::ProgressTimer::Type::BAR);
    // The bar grows along x alone, and the midpoint at x = 0 makes it grow from the left edge to
    // the right.
    _progressBar->setBarChangeRate({1, 0});
    _progressBar->setMidpoint({0, 0});
    _progressBar->setAnchorPoint({0, 0});
    _progressBar->setPosition(0, 0);
    _progressBar->setPercentage(0);
    barBackground->addChild(_progressBar);
}

void LoadingScene::onEnterTransitionDidFinish() {
    // Defaults first, so that settings the host sent before this scene was up replace them.
    Json::Value empty;
    auto* settings = new GameSettings();
    settings->Deserialize(empty);
    GameBaseLayer::setGameSettings(settings);

    GameBaseLayer::onEnterTransitionDidFinish();
    scheduleOnce(&LoadingScene::startLoadData, LOAD_DELAY);
}

void LoadingScene::startLoadData(float) {
    UserSettings::loadFromStore(engine::SettingsStore::shared());
    engine::SpriteFrameCache& frames = engine::SpriteFrameCache::shared();
    for (const char* sheet : SPRITE_SHEETS) frames.addSpriteFramesWithFile(sheet);
    // Asked last, because the answer leads on to the menu: by then the user settings and the
    // sheets are in place.
    NativeHelper::requestGetGameData(GAME_DATA_KEY);
}

void LoadingScene::onReceivedGameData(const char* data) {
    // The data is restored at once, before the fill starts, so the menu never opens ahead of it.
    GameUtils::loadGameData(data);
    // A repeated answer restarts the fill rather than queueing a second move to the menu.
    _progressBar->stopActionByTag(TAG_BAR_FILL_ACTION);
    // The move to the menu is the second step of the sequence, so stopping the action by its tag
    // cancels the move together with the fill.
    engine::Action* fill = engine::Sequence::create(
        {engine::ProgressTo::create(BAR_FILL_SECONDS, 100), engine::CallFunc::create([this] { gotoMenuScene(); })});
    fill->setTag(TAG_BAR_FILL_ACTION);
    _progressBar->runAction(fill);
}

void LoadingScene::gotoMenuScene() {
    engine::Scene* menu = MenuScene::createScene(false, MODE_ENDLESS);
    engine::Director::getInstance()->replaceScene(engine::TransitionFade::create(FADE_TO_MENU_SECONDS, menu));
}
