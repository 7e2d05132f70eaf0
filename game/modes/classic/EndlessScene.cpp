/*
 * Builds the Classic scene, sets its state at the start and again after a saved life, and runs the
 * play clock, the score display and the state dump. init lays out the field and starts the
 * descent, the shaking and the flight step. The descent checker, the bird and the clock wait for
 * onEnterTransitionDidFinish, so play time does not count during the transition.
 * initGlobalVariables holds the starting values for both paths; resetAllParameters carries the
 * totals around it. Once _isGameOver is set, coming back to the scene restarts nothing.
 */
#include "game/modes/classic/EndlessScene.h"

#include <algorithm>
#include <cstdlib>
#include <ctime>

#include "engine/core/Clock.h"
#include "engine/director/Director.h"
#include "engine/event/EventListener.h"
#include "engine/label/Label.h"
#include "engine/resource/SpriteFrameCache.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteBatchNode.h"
#include "game/app/AppDelegate.h"
#include "game/app/GameManager.h"
#include "game/app/GameUtils.h"
#include "game/app/GlobalConstant.h"
#include "game/host/NativeHelper.h"

engine::Scene* EndlessScene::createScene(GameSkills skill) {
    return sceneScaledAndShifted(create(skill));
}

EndlessScene* EndlessScene::create(GameSkills skill) {
    return engine::createAutoreleased<EndlessScene>(skill);
}

EndlessScene::~EndlessScene() = default;

bool EndlessScene::init(GameSkills skill) {
    if (!initPlayScene(
            MODE_ENDLESS, skill,
            {"eggs.plist", "fires.plist", "fire_bombs.plist", "broken_pieces.plist", "birds.plist"}))
        return false;

    // The variables come before the layout and the eggs, and before the schedule below, which
    // reads _shakeInterval.
    createTouchListener();
    initGlobalVariables();
    initInterface();
    initAllEggs(false);
    ballsMovingDown(true);

    schedule(&EndlessScene::shakeEggs, static_cast<float>(_shakeInterval));
    armFlightStep();

    // Reached only when the set-up succeeded, so a failed init logs no play.
    const std::string event = GlobalConstant::getEventName("play_%s_%s", MODE_ENDLESS, _skill);
    NativeHelper::logFirebaseAnalyticsEvent(event.c_str(), "play", 1);
    return true;
}

void EndlessScene::initGlobalVariables() {
    const engine::Size design = GameManager::designResolutionSize;
    _playTime = 0;
    _bestCombo = COMBO_NONE;
    _babiesHatched = 0;
    _whirleysWhacked = 0;
    _finalScore = 0;
    _videoReward = 0;
    _score = 0;
    _shakeInterval = 10;
    // Zero until the first shakeEggs draws real values; only the interval of 10 s matters before
    // that.
    _shakeDuration = _shakeCount = _shakeStagger = 0;
    _whirleyStep = 0;
    // The play field's starting values that this mode fixes.
    _eggSerial = EGGS_TO_LAY_OUT;
    _eggsPerRow = 10;
    _gridBaseY = 0.5f * design.height;
    _gridLeftX = 0;
    _eggWidth = 0;
    _comboKind = COMBO_NONE;
    _flight.clearShot();
    _aim.clearAim();
    _scoreGainPos = engine::Vec2{0, 0};
    _flight.bombColor = NO_COLOR;

    _screenSize = design;
    _dangerEggs.clear();
    _isWhirleyGone = false;
    _rowAddLineY = 0;
    _isBackFromPause = false;
    _ascentStartY = 0;
    _isMovingUp = false;
    _boltLength = 10;
    _boltTicks = 0;
    _isGameOver = false;
    _warningTicks = 0;
    // The game-over line, 14% up the screen: a design height of 480 puts it at 67.2. scanGrid
    // compares the lower edge of each egg with it.
    _gunLineY = 0.14f * design.height;
    _bonusMultiplier = BONUS_NONE;
    _lightBonusOn = 0;
    _upBonus = 0;
    _babyKind = BABY_NONE;
    _chainCount = 0;
    _bonusPending = false;
    // Milliseconds of logic time, compared in isLightBonusRunning.
    _lightBonusDuration = 60000;
    _lightBonusStart = 0;
    _rowsToRise = 0;
    _shakingEggs.clear();
}

// Empties the field and puts back the starting state, except for the values saved below. It also
// clears _isGameOver and _warningTicks, without which the checkers would stay idle. It lays out no
// eggs and starts no callbacks. _saveLifeOffers is not among the variables reset, so the count of
// offers survives as well.
void EndlessScene::resetAllParameters() {
    _grid.clear();
    _destroyList.clear();
    _dangerEggs.clear();
    _bulletEggs.clear();
    _shakingEggs.clear();
    if (_eggBatch) _eggBatch->removeAllChildrenWithCleanup(true);
    if (_queueBatch) _queueBatch->removeAllChildrenWithCleanup(true);

    // A saved life keeps the game's totals, the shake rhythm and the colours in play.
    const float playTime = _playTime;
    const int bestCombo = _bestCombo, babies = _babiesHatched, whirleys = _whirleysWhacked;
    const int64_t finalScore = _finalScore, score = _score;
    const int videoReward = _videoReward;
    const int shakeInterval = _shakeInterval, shakeDuration = _shakeDuration, shakeCount = _shakeCount,
              shakeStagger = _shakeStagger;
    const float whirleyStep = _whirleyStep;
    const int colorCount = _colorCount, dynamiteChance = _dynamiteChance;
    // Overwrites every value copied above, so the copies must be taken before this call and
    // written back after it. A new value that should outlive a saved life needs both steps.
    initGlobalVariables();
    _playTime = playTime;
    _bestCombo = bestCombo;
    _babiesHatched = babies;
    _whirleysWhacked = whirleys;
    _finalScore = finalScore;
    _score = score;
    _videoReward = videoReward;
    _shakeInterval = shakeInterval;
    _shakeDuration = shakeDuration;
    _shakeCount = shakeCount;
    _shakeStagger = shakeStagger;
    _whirleyStep = whirleyStep;
    _colorCount = colorCount;
    _dynamiteChance = dynamiteChance;
}

void EndlessScene::onEnter() {
    PlayFieldLayer::onEnter();
    applyBackgroundBrightness();
    _howToPlayHold.onFieldEntered(this, MODE_ENDLESS);
}

void EndlessScene::onEnterTransitionDidFinish() {
    PlayFieldLayer::onEnterTransitionDidFinish();
    // Back from the pause scene after the game ended: nothing of the play may start again.
    if (_isGameOver) return;
    // After a pause, touch comes back only if it was on when the pause began; on a first entry it
    // is always switched on.
    if (_touchListener && (!_isBackFromPause || _touchOnAtPause)) _touchListener->setEnabled(true);
    schedule(&EndlessScene::ballsMovingDownChecker, 0.27f);
    // The flag is used up here, so the next entry counts as a fresh one unless the pause screen
    // opens again. The bird is created once; later entries find _whirley set.
    if (_isBackFromPause) {
        _isBackFromPause = false;
    } else if (!_whirley) {
        initBird();
    }
    schedule(&EndlessScene::birdFly, 30.0f);
    schedule(&EndlessScene::gameTimeCounter, 0.1f);
    _howToPlayHold.keepHolding(this);
}

// Starts in one go what init and onEnterTransitionDidFinish start between them. showGameOver stops
// every callback, so play that goes on after it needs them all again. The shaking resumes with the
// current _shakeInterval, not the initial 10 s.
void EndlessScene::startPlayCallbacks() {
    schedule(&EndlessScene::shakeEggs, static_cast<float>(_shakeInterval));
    armFlightStep();
    if (_touchListener) _touchListener->setEnabled(true);
    schedule(&EndlessScene::ballsMovingDownChecker, 0.27f);
    schedule(&EndlessScene::birdFly, 30.0f);
    schedule(&EndlessScene::gameTimeCounter, 0.1f);
}

// Adds the time that really passed, not a fixed 0.1 s, so late ticks do not slow the clock.
void EndlessScene::gameTimeCounter(float dt) { _playTime += dt; }

void EndlessScene::showScore(float) {
    // The opacity is a byte: it wraps below 0 as the fade has always done.
    const auto opacity = static_cast<uint8_t>(_scoreGainLabel->getOpacity() - 5);
    // From 255 in steps of 5, the opacity reaches 20 after 47 ticks of 0.03 s, so a gain stays on
    // screen for about 1.4 s.
    _scoreGainLabel->setOpacity(opacity);
    if (opacity <= 20) _scoreGainLabel->setVisible(false);
}

// Shows the new total and floats the gain at _scoreGainPos. The caller must have added the points
// to _score and set the position first, because both are only read here.
void EndlessScene::updateScoreHud(int64_t points) {
    _scoreLabel->setString(std::to_string(_score));
    _scoreGainLabel->setVisible(true);
    _scoreGainLabel->setString(std::to_string(points));
    _scoreGainLabel->setOpacity(255);
    _scoreGainLabel->setPosition(_scoreGainPos);
    // Restarts the fade, so a second gain during the first one's fade gets its full time.
    unschedule(&EndlessScene::showScore);
    schedule(&EndlessScene::showScore, 0.03f);
}

void EndlessScene::showComboCallout(const char* text) {
    _talkArea->setVisible(true);
    _comboLabel->setVisible(true);
    _comboLabel->setString(text ? text : "");
}

void EndlessScene::hideComboCallout() {
    _talkArea->setVisible(false);
    _comboLabel->setVisible(false);
}

// Keeps the warning honest: when the last endangered egg leaves play, the list is empty and the
// next gameOverWarning tick calls the warning off.
void EndlessScene::onEggLeftPlay(engine::Sprite* egg) { _dangerEggs.eraseObject(egg); }

// The shared field's values go in first and this mode's keys join the same object. Egg lists are
// written as sizes only, and a missing bird counts as not visible.
void EndlessScene::dumpPlayState(Json::Value& play) const {
    PlayFieldLayer::dumpPlayState(play);
    play["finalScore"] = static_cast<Json::Int64>(_finalScore);
    play["playTime"] = _playTime;
    play["babiesHatched"] = _babiesHatched;
    play["whirleysWhacked"] = _whirleysWhacked;
    play["videoReward"] = _videoReward;
    play["dangerEggs"] = static_cast<Json::UInt>(_dangerEggs.size());
    play["isWhirleyGone"] = _isWhirleyGone;
    play["whirleyVisible"] = _whirley != nullptr && _whirley->isVisible();
    play["ascentStartY"] = _ascentStartY;
    play["isMovingUp"] = _isMovingUp;
    play["whirleyStep"] = _whirleyStep;
    play["boltLength"] = _boltLength;
    play["boltTicks"] = _boltTicks;
    play["isGameOver"] = _isGameOver;
    play["warningTicks"] = _warningTicks;
    play["lightBonusOn"] = _lightBonusOn;
    play["upBonus"] = _upBonus;
    play["bonusPending"] = _bonusPending;
    play["rowsToRise"] = _rowsToRise;
    play["shakeInterval"] = _shakeInterval;
    play["shakeDuration"] = _shakeDuration;
    play["shakeCount"] = _shakeCount;
    play["shakeStagger"] = _shakeStagger;
    play["shakingEggs"] = static_cast<Json::UInt>(_shakingEggs.size());
    play["saveLifeOffers"] = _saveLifeOffers;
    play["totalGem"] = GlobalConstant::totalGem;
}
