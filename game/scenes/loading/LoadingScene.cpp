#include "game/scenes/loading/LoadingScene.h"

#include <json/value.h>

#include "engine/action/Actions.h"
#include "engine/director/Director.h"
#include "engine/resource/ResourceParts.h"
#include "engine/resource/SettingsStore.h"
#include "engine/resource/SpriteFrameCache.h"
#include "engine/scene/ProgressTimer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/TransitionFade.h"
#include "game/app/GameUtils.h"
#include "game/host/NativeHelper.h"
#include "game/online/GameSettings.h"
#include "game/scenes/loading/SceneParts.h"
#include "game/scenes/loading/SplashView.h"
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

void LoadingScene::createGUI() { _progressBar = addSplashWithBar(this); }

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
    // The sheets are the play scenes' files: where they come later, they load on arrival.
    engine::ResourceParts::shared().whenPresent(SceneParts::PLAY, &LoadingScene::loadSpriteSheets);
    NativeHelper::requestGetGameData(GAME_DATA_KEY);
}

void LoadingScene::loadSpriteSheets() {
    engine::SpriteFrameCache& frames = engine::SpriteFrameCache::shared();
    for (const char* sheet : SPRITE_SHEETS) frames.addSpriteFramesWithFile(sheet);
}

void LoadingScene::onReceivedGameData(const char* data) {
    GameUtils::loadGameData(data);
    if (!engine::ResourceParts::shared().isPresent(SceneParts::MENU)) {
        // The bar shows the menu's files coming in, and fills once they are all here.
        engine::ResourceParts::shared().wait(SceneParts::MENU);
        schedule(&LoadingScene::followMenuPart);
        return;
    }
    fillBarThenGo(BAR_FILL_SECONDS);
}

void LoadingScene::followMenuPart(float) {
    const engine::ResourceParts& parts = engine::ResourceParts::shared();
    const float downloaded = 100 * parts.progress(SceneParts::MENU);
    if (downloaded > _progressBar->getPercentage()) _progressBar->setPercentage(downloaded);
    if (!parts.isPresent(SceneParts::MENU)) return;
    unschedule(&LoadingScene::followMenuPart);
    // The bar is full once the files are here: the player has waited for them already.
    fillBarThenGo(0);
}

void LoadingScene::fillBarThenGo(float seconds) {
    // A repeated answer restarts the fill rather than queueing a second move to the menu.
    _progressBar->stopActionByTag(TAG_BAR_FILL_ACTION);
    engine::Action* fill = engine::Sequence::create(
        {engine::ProgressTo::create(seconds, 100), engine::CallFunc::create([this] { gotoMenuScene(); })});
    fill->setTag(TAG_BAR_FILL_ACTION);
    _progressBar->runAction(fill);
}

void LoadingScene::gotoMenuScene() {
    engine::Scene* menu = MenuScene::createScene(false, MODE_ENDLESS);
    engine::Director::getInstance()->replaceScene(engine::TransitionFade::create(FADE_TO_MENU_SECONDS, menu));
}
