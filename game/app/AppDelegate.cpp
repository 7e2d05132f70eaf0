#include "game/app/AppDelegate.h"

#include <cstdlib>

#include "engine/core/Log.h"
#include "engine/director/Director.h"
#include "engine/scene/Scene.h"
#include "game/app/AppGeometry.h"
#include "game/app/SceneWiring.h"
#include "game/playfield/PlayFieldLayer.h"
#include "game/replay/Recorder.h"
#include "game/scenes/loading/LoadingScene.h"

AppDelegate::AppDelegate(std::string resourceRoot) : _resourceRoot(std::move(resourceRoot)) {}

bool AppDelegate::applicationDidFinishLaunching() {
    engine::Director& director = *engine::Director::getInstance();
    // The engine's loop is a fixed 60 Hz step and has no statistics overlay to switch off.
    _animationInterval = ANIMATION_INTERVAL;
    _animating = true;

    const engine::Size frame = _launchFrameSize.value_or(director.getView().getFrameSize());
    applyGeometry(computeGeometry(frame.width, frame.height), director);
    applyResourceSearchPaths(_resourceRoot);
    replay::Recorder::shared().install(static_cast<int>(frame.width), static_cast<int>(frame.height),
                                       _resourceRoot);
    replay::Recorder::shared().setComingBackAction([] { PlayFieldLayer::pauseGameInPlay(); });
    wireSceneLinks();

    director.runWithScene(makeFirstScene());
    return true;
}

engine::Scene* AppDelegate::createFirstScene() {
    return LoadingScene::createScene();
}

engine::Scene* AppDelegate::makeFirstScene() const {
    if (_firstSceneFactory) {
        if (engine::Scene* scene = _firstSceneFactory()) return scene;
        engine::log("AppDelegate: the requested first scene could not be made; starting as usual");
    }
    return createFirstScene();
}

void AppDelegate::applicationDidEnterBackground() {
    _animating = false;
    replay::Recorder::shared().onBackgroundChanged(true);
}

void AppDelegate::applicationWillEnterForeground() {
    _animating = true;
    // A game in play comes back paused: on a phone the player needs a moment to put a finger
    // back on the screen. A replayed game pauses where its recording did, not here.
    if (replay::Recorder::shared().onBackgroundChanged(false)) PlayFieldLayer::pauseGameInPlay();
}

void AppDelegate::reseedAfterSceneSeeding() {
    // srand48 replaces the whole lrand48 state, so this must follow the scene's own seeding, which
    // would otherwise overwrite the chosen seed.
    if (_seedOverride) srand48(*_seedOverride);
}
