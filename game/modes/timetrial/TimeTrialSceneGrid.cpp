/*
 * Moves the egg grid between shots, runs the final line's sparks and ends the game.
 * `ballsMovingDown` scans the field: an empty one finishes the level, one whose top is in view
 * stands still and loses its missing colours from `_colorSet`, and otherwise the grid comes down
 * if there is a gap to close, with new rows laid for the descent. `ballsMovingUp` lifts the grid.
 * Both moves end in `stopMovingUpDown`, which gives touch back and switches the sparks on or off.
 */
#include <cmath>

#include "engine/action/Actions.h"
#include "engine/core/Log.h"
#include "engine/director/Director.h"
#include "engine/event/EventListener.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteBatchNode.h"
#include "engine/scene/TransitionFade.h"
#include "game/app/TextUtils.h"
#include "game/modes/timetrial/TimeTrialRules.h"
#include "game/modes/timetrial/TimeTrialScene.h"
#include "game/replay/Recorder.h"
#include "game/scenes/base/SceneDirectory.h"

namespace {

// Row spacing in egg heights: eggs 60 high lie in rows 54 apart, so neighbouring rows overlap by
// 6.
constexpr float ROW_PITCH = 0.9f;
constexpr int FINAL_LINE_ROW = 9;
constexpr int FINAL_LINE_LOOP_TAG = 3;
constexpr float FINAL_LINE_SWEEP_SECONDS = 1.5f;
constexpr float CLEARED_SLIDE_SECONDS = 1.5f;
// Longer than the banner's slide of 1.5 seconds, so the banner rests for a quarter of a second
// before the scene changes.
constexpr float RESULT_DELAY_SECONDS = 1.75f;
// Over the whole HUD: the clock (11) must not show through the banner as it slides past.
constexpr int Z_CLEARED = 14;

}  // namespace

// ---- Lay-out hooks -------------------------------------------------------------------------------

void TimeTrialScene::prepareLayout(bool) {
    _gridBaseY = _gunLineY + 0.3f * (_rubberBand ? _rubberBand->getContentSize().height : 0.0f);
    _colorCount = 0;
    const TimeTrialRules::Level level = TimeTrialRules::levelFor(_skill);
    _colorCount = level.colorCount;
    _dynamiteChance = level.dynamiteChance;
    _totalRows = level.totalRows;
    // Falls by the rows the grid comes down and grows by the rows it goes up.
    _rowBalance = _totalRows;
    _totalEggs = _eggsLeft = TimeTrialRules::totalEggsFor(_totalRows, _eggsPerRow);
    // A new lay-out deals the level's full set of colours again, whatever `stopDealingColorsGone`
    // took out before. That method finds a sprite by its tag, colour − 1.
    _colorSet->removeAllChildrenWithCleanup(true);
    for (int color = 1; color <= _colorCount; ++color)
        if (engine::Sprite* sprite = engine::Sprite::createWithSpriteFrameName(format("egg%i.png", color)))
            _colorSet->addChild(sprite, color - 1, color - 1);
}

void TimeTrialScene::onFirstEggMeasured() {
    const float h = static_cast<float>(_eggHeight);
    // The base is raised first because the final line is measured from it. With eggs 60 high the
    // base goes up by 30 and the line lies 9 × 54 = 486 above it.
    _gridBaseY += 0.5f * h;
    _finalLineY = _gridBaseY + FINAL_LINE_ROW * ROW_PITCH * h;
}

float TimeTrialScene::layoutRowY(int row) const {
    return _gridBaseY + static_cast<float>(row) * ROW_PITCH * static_cast<float>(_eggHeight);
}

// ---- The grid check after a match ------------------------------------------------------------------

engine::Vec2 TimeTrialScene::toSceneFromGrid(const engine::Vec2& gridPoint) const {
    // Going through world space takes in the grid's present offset; without a batch the point
    // comes back unchanged.
    return _eggBatch ? convertToNodeSpace(_eggBatch->convertToWorldSpace(gridPoint)) : gridPoint;
}

void TimeTrialScene::markColorOnField(int color, bool (&onField)[10]) const {
    if (color < 1 || color > 9) return;
    // Colours 6 and 7 count together once the level has six colours, and 8 and 9 once it has
    // eight.
    if ((color == 6 || color == 7) && _colorCount <= 5) return;
    if ((color == 8 || color == 9) && _colorCount < 8) return;
    onField[color] = true;
}

void TimeTrialScene::stopDealingColorsGone(const bool (&onField)[10]) {
    // The same groups as in `markColorOnField`: eight or more colours are checked up to 9, six or
    // seven up to 7, fewer up to 5.
    const int last = _colorCount >= 8 ? 9 : _colorCount >= 6 ? 7 : 5;
    for (int color = 1; color <= last; ++color)
        if (!onField[color]) _colorSet->removeChildByTag(color - 1, true);
}

void TimeTrialScene::ballsMovingDown() {
    const float H = _screenSize.height;
    _lowestEggY = H;
    bool onField[10] = {};
    int counted = 0;
    float highest = 0;
    for (engine::Sprite* egg : _grid.all()) {
        if (isLauncherEgg(egg)) continue;
        if (_flight.isFlying && egg == _flight.egg) continue;
        // Hidden eggs, such as the ceiling row, must not count, or the field would never look
        // empty and the level could not finish.
        if (egg->getOpacity() == 0 || !egg->isVisible()) continue;
        ++counted;
        // Kept in the grid's own coordinates, unlike `_lowestEggY`, which is why `gridY()` is
        // added to it in the comparisons below.
        highest = std::max(highest, std::trunc(egg->getPositionY()));
        _lowestEggY = std::min(_lowestEggY, toSceneFromGrid(egg->getPosition()).y);
        markColorOnField(colorOfCode(eggColorCode(egg)), onField);
    }
    _topEggY = highest;
    if (counted == 0) {
        _isFinished = true;
        showGameOver();
    }
    if (_isFinished) return;

    const float grid = gridY();
    if (!(_finalLineY < _topEggY + grid)) {
        // The level's top is in view: the grid stands, and colours gone from it are not dealt.
        stopDealingColorsGone(onField);
        return;
    }
    const double row = static_cast<double>(ROW_PITCH) * _eggHeight;
    const TimeTrialRules::Descent descent = TimeTrialRules::descentFor(_lowestEggY, _gridBaseY, _topEggY + grid,
                                                                       _finalLineY, row);
    if (descent.rows < 1) return;
    _rowsCleared += descent.rows;
    _rowBalance -= descent.rows;
    // One row may be laid for each row of descent. The `<=` also lets in the row numbered
    // `_totalRows`, which `isCeilingRow` names as the ceiling.
    for (int k = 1; k <= descent.rows; ++k)
        if (_rowsLaid <= _totalRows) addOneRow(k);
    const float d = static_cast<float>(descent.distance);
    // If the top will still be above the final line after the move, the line has not cut the
    // descent short and the lowest egg is taken to rest on the base. Otherwise the scanned value
    // stays.
    if (_finalLineY < _topEggY + grid - d) _lowestEggY = _gridBaseY;
    const engine::Vec2 from = _eggBatch->getPosition();
    // Each row adds 0.05 seconds to a base of 0.2, so four rows take 0.4.
    const float seconds = 0.2f + 0.5f * static_cast<float>(descent.rows) / 10;
    auto* move = engine::Sequence::create(engine::MoveTo::create(seconds, {from.x, from.y - d}),
                                          engine::CallFunc::create([this] { stopMovingUpDown(); }));
    move->setTag(TAG_MOVE_DOWN_ACTION);
    _eggBatch->runAction(move);
}

void TimeTrialScene::ballsMovingUp(int rows) {
    if (!_eggBatch) return;
    _isGridMoving = true;
    _rowBalance += rows;
    // Ends a move still under way together with its callback, so this one starts where the grid
    // now stands.
    _eggBatch->stopAllActions();
    const engine::Vec2 from = _eggBatch->getPosition();
    // Two rows of eggs 60 high rise by 108, in 0.4 seconds.
    const float rise = static_cast<float>(rows) * ROW_PITCH * static_cast<float>(_eggHeight);
    auto* move = engine::Sequence::create(engine::MoveTo::create(static_cast<float>(rows) * 0.2f, {from.x, from.y + rise}),
                                          engine::CallFunc::create([this] { stopMovingUpDown(); }));
    move->setTag(TAG_MOVE_UP_ACTION);
    _eggBatch->runAction(move);
    _lowestEggY = _gridBaseY;
}

void TimeTrialScene::stopMovingUpDown() {
    _isGridMoving = false;
    if (_isFinished) return;  // a move that ends after the finish must not give input back
    if (_touchListener) _touchListener->setEnabled(true);
    // With no hidden egg in the grid, the top of the screen stands in for the ceiling.
    float ceilingY = _screenSize.height;
    for (engine::Sprite* egg : _grid.all()) {
        if (isLauncherEgg(egg) || (_flight.isFlying && egg == _flight.egg) || egg->getOpacity() != 0) continue;
        ceilingY = toSceneFromGrid(egg->getPosition()).y;
        break;
    }
    // The ceiling lies one row above the top eggs. With eggs 60 high the limit is 75 above the
    // line, so the sparks run once the top row, 54 below the ceiling, is no more than 21 above the
    // line.
    if (static_cast<double>(ceilingY) <= static_cast<double>(_finalLineY) + 1.25 * _eggHeight) {
        if (_finalLineEmitter) _finalLineEmitter->resetSystem();
        runFinalLineEffect();
    } else {
        stopFinalLineEffect();
    }
}

// ---- The final line --------------------------------------------------------------------------------

void TimeTrialScene::runFinalLineEffect() {
    if (!_finalLineEmitter) return;
    // One sweep at a time: every move's end restarts the line, which must not pile up loops.
    _finalLineEmitter->stopActionByTag(FINAL_LINE_LOOP_TAG);
    const float y = _finalLineY + 0.25f * static_cast<float>(_eggHeight);
    _finalLineEmitter->setPosition(0, y);
    // There and back takes 3 seconds, then the callback starts the next round.
    auto* sweep = engine::Sequence::create(engine::MoveTo::create(FINAL_LINE_SWEEP_SECONDS, {_screenSize.width, y}),
                                           engine::MoveTo::create(FINAL_LINE_SWEEP_SECONDS, {0, y}),
                                           engine::CallFunc::create([this] { runFinalLineEffect(); }));
    sweep->setTag(FINAL_LINE_LOOP_TAG);
    _finalLineEmitter->runAction(sweep);
}

void TimeTrialScene::stopFinalLineEffect() {
    if (!_finalLineEmitter) return;
    _finalLineEmitter->stopSystem();
    // The sweep has to go as well, or its callback would keep starting new rounds.
    _finalLineEmitter->stopAllActions();
}

// ---- The finish ------------------------------------------------------------------------------------

void TimeTrialScene::showGameOver() {
    // Until now only descents were counted. The finish adds a flat ten, so 12 rows of descent are
    // reported as 22.
    _rowsCleared += 10;
    _isFinished = true;
    // Has to come before the `scheduleOnce` below, which it would otherwise cancel. It also stops
    // the clock, so `_playTime` is final from here.
    unscheduleAllCallbacks();
    if (_touchListener) _touchListener->setEnabled(false);
    if (_aimPointer) _aimPointer->setVisible(false);
    if (_character) _character->stopAllActions();
    if (engine::Node* pause = getChildByTag(TAG_PAUSE_BUTTON)) pause->setVisible(false);
    if (_queueBatch) {
        // The launcher eggs leave the screen; out of the lists too, so nothing refers to them.
        for (engine::Node* child : engine::RefVector<engine::Node>(_queueBatch->getChildren())) {
            auto* egg = static_cast<engine::Sprite*>(child);
            _grid.remove(egg);
        }
        _queueBatch->removeAllChildrenWithCleanup(true);
    }
    _bulletEggs.clear();
    stopFinalLineEffect();
    showGameOverMsg();
    scheduleOnce(&TimeTrialScene::moveToTimeTrialResultScene, RESULT_DELAY_SECONDS);
}

void TimeTrialScene::showGameOverMsg() {
    if (_eggBatch) {
        // Only the hidden ceiling is left; the lists let go of it with the batch.
        for (engine::Node* child : engine::RefVector<engine::Node>(_eggBatch->getChildren())) {
            auto* egg = static_cast<engine::Sprite*>(child);
            _grid.remove(egg);
        }
        _eggBatch->removeAllChildrenWithCleanup(true);
    }
    engine::Sprite* banner = engine::Sprite::create("cleared.png");
    // Only the banner is lost then: `showGameOver` still schedules the result scene after this
    // returns.
    if (!banner) return;
    const float W = _screenSize.width, H = _screenSize.height;
    const float half = banner->getContentSize().height / 2;
    // Starts just above the screen and stops with its lower edge at mid-height: on a screen 960
    // high, a banner 200 high moves from 1060 to 580.
    banner->setPosition(W / 2, H + half);
    addChild(banner, Z_CLEARED, TAG_CLEARED);
    banner->runAction(engine::MoveTo::create(CLEARED_SLIDE_SECONDS, {W / 2, H / 2 + half}));
}

void TimeTrialScene::moveToTimeTrialResultScene(float) {
    // The recording is finished before the result scene is looked for, so it ends even when there
    // is none. It gets milliseconds, the result scene whole seconds: 83.5 becomes 83500 and 83.
    replay::Recorder::shared().finishGame(this,
                                          static_cast<int64_t>(static_cast<double>(_playTime) * 1000.0));
    if (!SceneDirectory::createTimeTrialResultScene) {
        engine::log("TimeTrialScene: no Time Trial result scene to show");
        return;
    }
    engine::Scene* result = SceneDirectory::createTimeTrialResultScene(
        _skill, static_cast<int64_t>(_playTime), _rowsCleared, _eggsBroken, _eggsDropped);
    if (!result) return;
    engine::Director::getInstance()->replaceScene(engine::TransitionFade::create(1.0f, result));
}
