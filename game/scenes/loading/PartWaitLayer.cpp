#include "game/scenes/loading/PartWaitLayer.h"

#include "engine/core/Log.h"
#include "engine/director/Director.h"
#include "engine/resource/ResourceParts.h"
#include "engine/scene/ProgressTimer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/TransitionFade.h"
#include "game/scenes/base/SceneDirectory.h"
#include "game/scenes/loading/SplashView.h"

engine::Scene* PartWaitLayer::sceneFor(const std::string& part, SceneMaker make) {
    if (engine::ResourceParts::shared().isPresent(part)) return make();
    PartWaitLayer* layer = engine::createAutoreleased<PartWaitLayer>(part, std::move(make));
    if (!layer) return nullptr;
    engine::Scene* scene = engine::Scene::create();
    scene->addChild(layer);
    return scene;
}

bool PartWaitLayer::init(const std::string& part, SceneMaker make) {
    if (!GameBaseLayer::init()) return false;
    _part = part;
    _make = std::move(make);
    _progressBar = addSplashWithBar(this);
    _progressBar->setPercentage(100 * engine::ResourceParts::shared().progress(_part));
    return true;
}

void PartWaitLayer::onEnterTransitionDidFinish() {
    GameBaseLayer::onEnterTransitionDidFinish();
    engine::ResourceParts::shared().wait(_part);
    schedule(&PartWaitLayer::followPart);
}

void PartWaitLayer::followPart(float) {
    const engine::ResourceParts& parts = engine::ResourceParts::shared();
    _progressBar->setPercentage(100 * parts.progress(_part));
    if (!parts.isPresent(_part)) return;
    unschedule(&PartWaitLayer::followPart);
    openScene();
}

void PartWaitLayer::openScene() {
    engine::Scene* next = _make ? _make() : nullptr;
    if (!next) {
        // Nowhere to go on: the menu, rather than a splash that never ends.
        engine::log("PartWaitLayer: the scene waiting for part '%s' could not be made", _part.c_str());
        next =
            SceneDirectory::createMenuScene ? SceneDirectory::createMenuScene(false, MODE_ENDLESS) : nullptr;
        if (!next) return;
    }
    engine::Director::getInstance()->replaceScene(engine::TransitionFade::create(FADE_SECONDS, next));
}
