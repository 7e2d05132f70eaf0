/*
 * Builds the screen shown after a timed game and reports the result while doing so. The static
 * factories pass the game's figures on to init, which keeps the skill and time, lays out the
 * screen and then submits the score. The kept values are read again later, for the share text and
 * for restarting at the same skill.
 */
#include "game/scenes/result/TimeTrialResultScene.h"

#include "engine/scene/Scene.h"
#include "game/app/GlobalConstant.h"
#include "game/app/TextUtils.h"
#include "game/host/NativeHelper.h"
#include "game/scenes/base/SceneDirectory.h"
#include "game/scenes/loading/PartWaitLayer.h"
#include "game/scenes/loading/SceneParts.h"
#include "game/scenes/result/ResultRecords.h"

engine::Scene* TimeTrialResultScene::createScene(GameSkills skill, int64_t seconds, int rowsCleared,
                                                 int eggsBroken, int eggsDropped) {
    engine::Scene* scene = engine::Scene::create();
    TimeTrialResultScene* layer = create(skill, seconds, rowsCleared, eggsBroken, eggsDropped);
    // Without a layer the caller still gets an empty scene rather than null.
    if (!layer) return scene;
    scene->addChild(layer);
    layer->setPositionY(GlobalConstant::layerAdjustPosY);
    return scene;
}

TimeTrialResultScene* TimeTrialResultScene::create(GameSkills skill, int64_t seconds, int rowsCleared,
                                                   int eggsBroken, int eggsDropped) {
    return engine::createAutoreleased<TimeTrialResultScene>(skill, seconds, rowsCleared, eggsBroken, eggsDropped);
}

bool TimeTrialResultScene::init(GameSkills skill, int64_t seconds, int rowsCleared, int eggsBroken,
                                int eggsDropped) {
    if (!GameBaseLayer::init()) return false;
    _logInButton = nullptr;
    // Both values must be stored before PostEndlessScore below, which reads them from the fields
    // and takes no arguments.
    _skill = skill;
    _gameTime = seconds;
    createGUI();
    createResultGUI(seconds, rowsCleared, eggsBroken, eggsDropped);
    PostEndlessScore();
    return true;
}

void TimeTrialResultScene::createResultGUI(int64_t seconds, int rowsCleared, int eggsBroken,
                                           int eggsDropped) {
    createPanel();
    addCounterRows({
        {"Game Time:", 0.85f, ResultRecords::timeTrialTimeText(seconds)},
        {"Rows Cleared:", 0.79f, format("%i", rowsCleared)},
        {"Eggs Broken:", 0.73f, format("%i", eggsBroken)},
        {"Eggs Dropped:", 0.67f, format("%i", eggsDropped)},
    });
    // The old record is read before it is overwritten, and the label appears only when the new
    // time replaces it.
    if (ResultRecords::isNewBestTime(seconds, ResultRecords::readRecord(ResultRecords::KEY_BEST_TIME))) {
        ResultRecords::writeRecord(ResultRecords::KEY_BEST_TIME, static_cast<float>(seconds));
        showRecordLabel("YOU GOT A SHORTER TIME");
    }
    createButtons();
}

void TimeTrialResultScene::PostEndlessScore() {
    // The multiplication is done in 64-bit integers before the cast: 75 seconds go out as 75000.
    // The analytics event below gets plain seconds.
    NativeHelper::submitScore(MODE_TIME_TRIAL, static_cast<float>(_gameTime * 1000));
    const std::string event = GlobalConstant::getEventName("score_%s_%s", MODE_TIME_TRIAL, _skill);
    NativeHelper::logFirebaseAnalyticsEvent(event.c_str(), "timeTrialScore", _gameTime);
}

std::string TimeTrialResultScene::getStringCaption(int64_t seconds) const {
    return ResultRecords::timeTrialShareText(seconds);
}

engine::Scene* TimeTrialResultScene::createRestartScene() const {
    if (!SceneDirectory::createTimeTrialScene) return nullptr;
    // A local copy lets the lambda capture the value instead of this layer, so it does not depend
    // on the layer still existing when it runs.
    const GameSkills skill = _skill;
    return PartWaitLayer::sceneFor(SceneParts::PLAY,
                                   [skill] { return SceneDirectory::createTimeTrialScene(skill); });
}
