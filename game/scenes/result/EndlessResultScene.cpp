/*
 * Turns a finished Classic game into its result screen and sends the score to the host.
 * createScene wraps the layer in a scene, while init runs the base set-up, keeps the score and
 * skill, builds backdrop, panel, rows and buttons, and reports last. The kept score and skill
 * serve later calls from the base class: the restart scene, the share text and the share value.
 */
#include "game/scenes/result/EndlessResultScene.h"

#include "engine/scene/Scene.h"
#include "game/app/GlobalConstant.h"
#include "game/app/TextUtils.h"
#include "game/host/NativeHelper.h"
#include "game/modes/classic/EndlessScene.h"
#include "game/scenes/loading/PartWaitLayer.h"
#include "game/scenes/loading/SceneParts.h"
#include "game/scenes/result/ResultRecords.h"

engine::Scene* EndlessResultScene::createScene(GameSkills skill, int64_t seconds, int bestCombo, int babies,
                                               int whirleys, int64_t score) {
    engine::Scene* scene = engine::Scene::create();
    EndlessResultScene* layer = create(skill, seconds, bestCombo, babies, whirleys, score);
    if (!layer) return scene;
    scene->addChild(layer);
    // The base class allows for this lift when it places the panel and the log-in button.
    layer->setPositionY(GlobalConstant::layerAdjustPosY);
    return scene;
}

EndlessResultScene* EndlessResultScene::create(GameSkills skill, int64_t seconds, int bestCombo, int babies,
                                               int whirleys, int64_t score) {
    return engine::createAutoreleased<EndlessResultScene>(skill, seconds, bestCombo, babies, whirleys, score);
}

bool EndlessResultScene::init(GameSkills skill, int64_t seconds, int bestCombo, int babies, int whirleys,
                              int64_t score) {
    if (!GameBaseLayer::init()) return false;
    _logInButton = nullptr;
    // PostEndlessScore takes no arguments and reads both fields, so they are set before it runs.
    _finalScore = score;
    _skill = skill;
    createGUI();
    createResultGUI(seconds, bestCombo, babies, whirleys, score);
    PostEndlessScore();
    return true;
}

void EndlessResultScene::createResultGUI(int64_t seconds, int bestCombo, int babies, int whirleys,
                                         int64_t score) {
    createPanel();
    addCounterRows({
        {"Game Time:", 0.85f, ResultRecords::classicTimeText(seconds)},
        {"Best Combo:", 0.79f, format("%i", bestCombo)},
        {"Basics Hatched:", 0.73f, format("%i", babies)},
        {"Whirleys Whacked:", 0.67f, format("%i", whirleys)},
        {"Final Score:", 0.61f, std::to_string(score)},
    });
    // The old record is compared before it is overwritten; afterwards the score would only equal
    // it and not count as new. The label also needs the rows already added, to stay clear of them.
    if (ResultRecords::isNewHighScore(score, ResultRecords::readRecord(ResultRecords::KEY_HIGH_SCORE))) {
        ResultRecords::writeRecord(ResultRecords::KEY_HIGH_SCORE, static_cast<float>(score));
        showRecordLabel("YOU GOT A HIGH SCORE");
    }
    createButtons();
}

void EndlessResultScene::PostEndlessScore() {
    NativeHelper::submitScore(MODE_ENDLESS, static_cast<float>(_finalScore));
    const std::string event = GlobalConstant::getEventName("score_%s_%s", MODE_ENDLESS, _skill);
    NativeHelper::logFirebaseAnalyticsEvent(event.c_str(), "endlessScore", _finalScore);
}

engine::Scene* EndlessResultScene::createRestartScene() const {
    // The lambda captures a copy of the skill and not this, so it does not depend on the layer
    // still existing.
    const GameSkills skill = _skill;
    return PartWaitLayer::sceneFor(SceneParts::PLAY, [skill] { return EndlessScene::createScene(skill); });
}

std::string EndlessResultScene::getShareText() const {
    return ResultRecords::classicShareText(_finalScore);
}
