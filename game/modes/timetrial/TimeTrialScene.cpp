/*
 * Builds a Time Trial scene and keeps its clock, progress bar and state dump. The constructor sets
 * the shared play field's switches, then `init` resets the state, builds the interface, lays out
 * the eggs and starts the game. A timed callback adds to `_playTime`, while the bar follows
 * `_eggsLeft` against `_totalEggs`. Opening the pause screen raises `_isBackFromPause`; the return
 * restarts the clock, whose first tick lowers the flag.
 */
#include "game/modes/timetrial/TimeTrialScene.h"

#include <cstdlib>

#include "engine/core/Clock.h"
#include "engine/director/Director.h"
#include "engine/event/EventListener.h"
#include "engine/label/Label.h"
#include "engine/resource/SpriteFrameCache.h"
#include "engine/scene/Node.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/ProgressTimer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "game/app/AppDelegate.h"
#include "game/app/GlobalConstant.h"
#include "game/modes/timetrial/TimeTrialRules.h"

engine::Scene* TimeTrialScene::createScene(GameSkills skill) {
    return sceneScaledAndShifted(create(skill));
}

TimeTrialScene* TimeTrialScene::create(GameSkills skill) {
    return engine::createAutoreleased<TimeTrialScene>(skill);
}

// The switches are set before `init` runs, so `initPlayScene` and the lay-out already work with
// this mode's values.
TimeTrialScene::TimeTrialScene() : PlayFieldLayer(this) {
    // Where the shared play field plays this mode differently; PlayRules says why for each.
    _rules.uniformColorDraw = true;
    _rules.collisionFactor = 0.45f;
    _rules.restMarks = false;
    _rules.integerGridLines = false;
    _rules.aimMoveThreshold = 0.5f;
    _rules.slotTag = 18;
    _rules.padTag = 19;
    _rules.bobbingTag = 16;
    _rules.pickupTag = 17;
    _rules.lightOnSecondEgg = false;
    _rules.guideAlwaysBounces = true;
    _rules.guideHitFactor = 1.0f;
    _rules.pointerAtPreviousStep = true;
    _rules.arrowTipFactor = 0.75f;
    _rules.longGuideColor = {0.607843f, 0.24f, 0.016f, 0.25f};
    _rules.extraSubStep = true;
    _rules.upperCellMargin = 0;
    _rules.blockRadiusFactor = 1.2f;
    _rules.blockingIncludesHidden = true;
    _rules.joinOnlyOpaque = true;
    _rules.joinAtNeighbourDistance = true;
    _rules.hideLoadedEggWhenOver = true;
}

TimeTrialScene::~TimeTrialScene() = default;

bool TimeTrialScene::init(GameSkills skill) {
    if (!initPlayScene(MODE_TIME_TRIAL, skill,
                       {"eggs.plist", "fires.plist", "fire_bombs.plist", "broken_pieces.plist"}))
        return false;

    createTouchListener();
    // Must come before the lay-out: `prepareLayout` fills the `_colorSet` made here and measures
    // the grid's base from the `_gunLineY` set here.
    initGlobalVariables();
    initInterface();
    initAllEggs(false);
    armFlightStep();
    startingGame();
    return true;
}

void TimeTrialScene::initGlobalVariables() {
    const engine::Size game = GlobalConstant::gameSize;
    _playTime = 0;
    _rowsCleared = _eggsBroken = _eggsDropped = 0;
    _screenSize = game;
    _flight.clearShot();
    _aim.clearAim();
    _isBackFromPause = _isGridMoving = _isFinished = false;
    _eggSerial = EGGS_TO_LAY_OUT;
    _eggsPerRow = 10;
    _rowsLaid = _totalRows = _totalEggs = _rowBalance = _eggsLeft = 0;
    // On a field 960 high the line lies at 316.8.
    _gunLineY = 0.33f * game.height;
    // These stay 0 only until the lay-out: `prepareLayout` sets the base, and `onFirstEggMeasured`
    // sets the final line once the egg height is known.
    _gridLeftX = _gridBaseY = _finalLineY = 0;
    _lowestEggY = _gunLineY;
    _colorSet = engine::Node::create();
    _destroyList.clear();
    _edgeEggs.clear();
}

void TimeTrialScene::onEnter() {
    PlayFieldLayer::onEnter();
    applyBackgroundBrightness();
    // The slide-in and the clock started in `init` wait for the guide.
    _howToPlayHold.onFieldEntered(this, MODE_TIME_TRIAL);
}

void TimeTrialScene::onEnterTransitionDidFinish() {
    PlayFieldLayer::onEnterTransitionDidFinish();
    // The first entry needs nothing: the clock already runs and the slide-in enables touch.
    if (!_isBackFromPause || _isFinished) return;
    // `_playTime` is not reset, so the clock goes on from the time it showed at the pause.
    schedule(&TimeTrialScene::showPlayingTime, 0.1f);
    // Touch comes back only if it was on when the pause began, so a pause taken while input was
    // closed does not open it.
    if (_touchListener && _touchOnAtPause) _touchListener->setEnabled(true);
}

void TimeTrialScene::showPlayingTime(float dt) {
    // The time that really passed is added, not a fixed 0.1, so a late tick loses nothing.
    _playTime += dt;
    _isBackFromPause = false;
    if (_timeLabel) _timeLabel->setString(TimeTrialRules::clockText(_playTime));
}

void TimeTrialScene::updatePlayingStatus() {
    if (!_progressBar) return;
    const float percent = TimeTrialRules::clearedPercent(_eggsLeft, _totalEggs);
    // With half of the level cleared the bar stands at 50, which puts the flag at 150 on a track
    // 300 wide.
    _progressBar->setPercentage(percent);
    if (_progressFlag && _progressTrack)
        _progressFlag->setPositionX(_progressBar->getPercentage() / 100 * _progressTrack->getContentSize().width);
}

void TimeTrialScene::dumpPlayState(Json::Value& play) const {
    PlayFieldLayer::dumpPlayState(play);
    play["playTime"] = _playTime;
    play["timeText"] = TimeTrialRules::clockText(_playTime);
    play["rowsCleared"] = _rowsCleared;
    play["eggsBroken"] = _eggsBroken;
    play["eggsDropped"] = _eggsDropped;
    play["eggsLeft"] = _eggsLeft;
    play["totalEggs"] = _totalEggs;
    play["totalRows"] = _totalRows;
    play["rowBalance"] = _rowBalance;
    play["isFinished"] = _isFinished;
    play["isGridMoving"] = _isGridMoving;
    play["isBackFromPause"] = _isBackFromPause;
    play["finalLineY"] = _finalLineY;
    play["lowestEggY"] = _lowestEggY;
    play["edgeEggs"] = static_cast<Json::UInt>(_edgeEggs.size());
    play["progress"] = _progressBar ? _progressBar->getPercentage() : 0.0f;
    play["finalLineShown"] = _finalLineEmitter && _finalLineEmitter->isActive();
    Json::Value colors(Json::arrayValue);
    // Tags are one less than the colour, so tag 0 is written out as colour 1.
    if (_colorSet)
        for (engine::Node* sprite : _colorSet->getChildren()) colors.append(sprite->getTag() + 1);
    play["colorSet"] = colors;
}
