#include "engine/core/Log.h"
#include "engine/director/Director.h"
#include "engine/event/EventListener.h"
#include "engine/scene/Scene.h"
#include "engine/scene/TransitionFade.h"
#include "game/playfield/PlayFieldLayer.h"
#include "game/scenes/base/SceneDirectory.h"

namespace {

constexpr float PAUSE_FADE_SECONDS = 1.0f;

}  // namespace

bool PlayFieldLayer::openPauseScreen() {
    // The button is hidden then; a touch that began on it before must not pause.
    if (_mode.isPlayOver()) return false;
    if (!SceneDirectory::createPauseScene) {
        engine::log("%s: no pause scene to push", getDescription().c_str());
        return false;
    }
    engine::Scene* pause = SceneDirectory::createPauseScene(_gameMode);
    if (!pause) return false;
    engine::Director::getInstance()->pushScene(engine::TransitionFade::create(PAUSE_FADE_SECONDS, pause));
    _touchOnAtPause = isTouchEnabled();
    _mode.onPauseScreenOpened();
    return true;
}

bool PlayFieldLayer::isOpenToPlay() const {
    const engine::Director& director = *engine::Director::getInstance();
    // On its way in or out (the fade from the menu, the pause screen or the result on its way).
    if (director.isInTransition() || director.hasPendingSceneChange()) return false;
    if (!isRunning() || getScene() != director.getRunningScene()) return false;
    if (_mode.isPlayOver() || _howToPlayHold.isShown()) return false;
    // The pop-up slot: a message box or the busy indicator answers for itself first.
    return !getChildByTag(TAG_POPUP_MESSAGE) && !getChildByTag(TAG_LOADING_INDICATOR);
}

bool PlayFieldLayer::pauseGameInPlay() {
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    if (!scene) return false;
    for (engine::Node* child : scene->getChildren()) {
        auto* field = dynamic_cast<PlayFieldLayer*>(child);
        if (field) return field->isOpenToPlay() && field->openPauseScreen();
    }
    return false;
}
