/*
 * Moves the egg grid down and up, watches the game-over line and plays the end of the game. The
 * grid moves as one batch node, so an egg's screen height is its own y plus gridY(). One watcher
 * hands over to the next: ballsMovingDownChecker gives way to gameOverWarning or
 * ballsMovingUpChecker, and each of these schedules it again when done. showGameOver ends that
 * cycle, drops and breaks the eggs and leads to the save-life offer.
 */
#include <cmath>

#include "engine/action/Actions.h"
#include "engine/core/Log.h"
#include "engine/director/Director.h"
#include "engine/event/EventListener.h"
#include "engine/label/Label.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteBatchNode.h"
#include "engine/scene/TransitionFade.h"
#include "game/app/GameManager.h"
#include "game/app/GameUtils.h"
#include "game/modes/classic/ClassicRules.h"
#include "game/modes/classic/EndlessScene.h"
#include "game/replay/Recorder.h"
#include "game/scenes/base/SceneDirectory.h"

// ---- Descent and speed -------------------------------------------------------------------------

void EndlessScene::ballsMovingDown(bool restart) {
    if (!_eggBatch) return;
    // With restart false this is a plain stop. It ends a push-up as well, since both movements are
    // actions of the batch.
    _eggBatch->stopAllActions();
    if (!restart) return;
    const engine::Vec2 from = _eggBatch->getPosition();
    // The full distance is measured from the current position, so the speed depends only on
    // distance and duration: 480 units in 240 s is 2 units a second from any height.
    engine::Action* descent = engine::MoveTo::create(_descentDuration, {from.x, from.y - _descentDistance});
    descent->setTag(TAG_DESCENT_ACTION);
    _eggBatch->runAction(descent);
}

void EndlessScene::changeMovingDownSpeed(int lowestEggY) {
    // The speed stays as it is while a shot is in the air.
    if (_flight.isFlying) return;
    const float lowestScreenY = static_cast<float>(lowestEggY) + gridY();
    const auto duration =
        ClassicRules::descentDurationFor(lowestScreenY, GameManager::designResolutionSize.height, _descentDuration);
    // Empty means that the present speed stands. Without this return each check would restart the
    // descent for nothing.
    if (!duration) return;
    _descentDuration = *duration;
    // The running action keeps the duration it was created with, so a new one must be started.
    ballsMovingDown(true);
}

EndlessScene::GridScan EndlessScene::scanGrid(bool listDanger) {
    const float H = GameManager::designResolutionSize.height;
    const float y0 = gridY();
    // Starting values for a grid with no eggs: the lowest egg then seems to be at twice the screen
    // height, far from any danger, and the highest at 0.
    GridScan scan{static_cast<int>(2 * H - y0), 0};
    // A copy: the list must not change under the walk, whatever the hooks do.
    const EggList eggs = _grid.all();
    for (engine::Sprite* egg : eggs) {
        if (isLauncherEgg(egg)) continue;
        const int y = static_cast<int>(egg->getPositionY());
        if (_flight.isFlying && egg == _flight.egg) continue;
        // Tests the egg's lower edge. With the line at 67.2 and eggs 40 high, an egg at screen
        // height 87 is listed and one at 88 is not.
        if (listDanger && static_cast<float>(y) + y0 - 0.5f * static_cast<float>(_eggHeight) <= _gunLineY &&
            egg->isVisible())
            _dangerEggs.pushBack(egg);
        scan.lowestY = std::min(scan.lowestY, y);
        scan.highestY = std::max(scan.highestY, y);
    }
    return scan;
}

void EndlessScene::ballsMovingDownChecker(float) {
    const GridScan scan = scanGrid(true);
    if (_isGameOver) return;
    _topEggY = static_cast<float>(scan.highestY);
    // The highest egg has sunk below the line, so there is room for a row. One check adds one row
    // at most and leaves the speed alone.
    if (static_cast<float>(_rowAddLineY) > static_cast<float>(scan.highestY) + gridY()) {
        addOneRow();
    } else if (!_isMovingUp) {
        changeMovingDownSpeed(scan.lowestY);
    }
    // While the warning runs, this checker is off, so no row is added and the speed does not
    // change; the descent itself goes on.
    if (!_dangerEggs.empty() && _warningTicks == 0) {
        unschedule(&EndlessScene::ballsMovingDownChecker);
        schedule(&EndlessScene::gameOverWarning, 0.1f);
        GameUtils::playSoundEffect(SE_WARNING);
    }
}

// ---- Warning -------------------------------------------------------------------------------------

void EndlessScene::gameOverWarning(float) {
    ++_warningTicks;
    // The danger has passed. The tick count must return to 0, or the checker would not start
    // another warning.
    if (_dangerEggs.empty()) {
        _warningTicks = 0;
        unschedule(&EndlessScene::gameOverWarning);
        schedule(&EndlessScene::ballsMovingDownChecker, 0.27f);
        return;
    }
    // Odd ticks dim the eggs and even ticks restore them, five blinks a second.
    const uint8_t opacity = _warningTicks % 2 == 1 ? 50 : 255;
    for (engine::Sprite* egg : _dangerEggs) egg->setOpacity(opacity);
    // Tick 27 ends the game, about 2.7 s after the warning began.
    if (_warningTicks > WARNING_LAST_TICK) showGameOver();
}

// ---- Push-ups ------------------------------------------------------------------------------------

void EndlessScene::ballsMovingUp(int rows) {
    if (!_eggBatch || _isGameOver) return;
    const engine::Vec2 from = _eggBatch->getPosition();
    _ascentStartY = from.y;
    _isMovingUp = true;
    _eggBatch->stopAllActions();
    // 3 rows in 0.75 s and 6 rows in 1.5 s are the same speed, four rows a second. A row counts as
    // 0.9 of an egg height.
    const float duration = rows == 3 ? 0.75f : 1.5f;
    engine::Action* ascent =
        engine::MoveTo::create(duration, {from.x, from.y + static_cast<float>(rows) * static_cast<float>(_eggHeight) * 0.9f});
    ascent->setTag(TAG_ASCENT_ACTION);
    _eggBatch->runAction(ascent);
    // The descent checker may restart the descent, which would stop this ascent halfway, so it is
    // off until the grid has risen.
    unschedule(&EndlessScene::ballsMovingDownChecker);
    schedule(&EndlessScene::ballsMovingUpChecker, 0.005f);
}

void EndlessScene::ballsMovingUpChecker(float) {
    const GridScan scan = scanGrid(false);
    if (_isGameOver) return;
    _topEggY = static_cast<float>(scan.highestY);
    // Measured against _rowsToRise, not the rows passed to ballsMovingUp, so callers must set it
    // to match.
    const bool lifted = gridY() >= _ascentStartY + static_cast<float>(_eggHeight * _rowsToRise) * 0.9f;
    // A shot still in the air delays the return to the descent; this check repeats until it has
    // ended.
    if (!lifted || _flight.isFlying) return;
    _isMovingUp = false;
    _ascentStartY = 0;
    ballsMovingDown(true);
    _anchorLineY = _topEggY;
    unschedule(&EndlessScene::ballsMovingUpChecker);
    schedule(&EndlessScene::ballsMovingDownChecker, 0.27f);
}

// ---- Game over -----------------------------------------------------------------------------------

void EndlessScene::showGameOver() {
    if (_isGameOver) return;
    // The score is fixed here for the recording and the result scene.
    _finalScore = _score;
    _isGameOver = true;
    // Must come before the three scheduleOnce calls below, which it would otherwise cancel.
    unscheduleAllCallbacks();

    if (_whirley) {
        _whirley->setVisible(false);
        _whirley->stopAllActions();
    }
    if (_whirleyEgg) _whirleyEgg->setVisible(false);
    removeChildByTag(TAG_LOADED_BOMB, true);
    if (_touchListener) _touchListener->setEnabled(false);
    _scoreGainLabel->setVisible(false);
    if (_aimPointer) _aimPointer->setOpacity(0);
    if (_aimPointer) _aimPointer->setVisible(false);
    _character->stopAllActions();
    if (engine::Node* pause = pauseButton()) pause->setVisible(false);
    // A shot that touched in this frame would settle after the end: the settle sequence is the
    // scene's own action, and its last step would arm the flight again.
    stopAllActions();
    if (_queueBatch) {
        // The launcher eggs and the egg in flight leave the screen; out of the lists too.
        for (engine::Node* child : engine::RefVector<engine::Node>(_queueBatch->getChildren())) {
            auto* egg = static_cast<engine::Sprite*>(child);
            _grid.remove(egg);
            _dangerEggs.eraseObject(egg);
        }
        _queueBatch->removeAllChildrenWithCleanup(true);
    }
    _bulletEggs.clear();
    _flight.isFlying = false;

    // The drop ends after about 1.3 s and the shards after about 1.6 s, so both are over when the
    // offer appears at 2 s.
    scheduleOnce(&EndlessScene::dropAllEggs, 0.05f);
    scheduleOnce(&EndlessScene::breakAllEggs, 0.35f);
    scheduleOnce(&EndlessScene::showAskSaveLifeMessage, 2.0f);
}

void EndlessScene::dropAllEggs(float) {
    if (!_eggBatch) return;
    _eggBatch->stopAllActions();
    const engine::Vec2 from = _eggBatch->getPosition();
    // 1.2 screen heights, more than the whole screen.
    _eggBatch->runAction(
        engine::MoveTo::create(1.25f, {from.x, from.y - 1.2f * GameManager::designResolutionSize.height}));
}

void EndlessScene::breakAllEggs(float) {
    const float W = GameManager::designResolutionSize.width;
    // At most 20 shards, taken from the start of the grid's list. On a width of 320 they start at
    // 16, 32 and so on up to 320; five eggs would fill only the left quarter.
    const size_t count = std::min<size_t>(20, _grid.size());
    for (size_t i = 0; i < count; ++i) {
        const float x = static_cast<float>(i + 1) / 20 * W;
        breakEggEffectForGameOver(_grid.all().at(i), {x, 0.5f * static_cast<float>(_eggHeight)});
    }
}

void EndlessScene::breakEggEffectForGameOver(engine::Sprite* egg, const engine::Vec2& point) {
    const int color = colorOfCode(eggColorCode(egg));
    if (color == 0) return;  // a broken egg without its marker has no shard picture
    engine::Sprite* shard = engine::Sprite::createWithSpriteFrameName(format("broken_piece%i.png", color));
    if (!shard) return;
    shard->setPosition(point);
    addChild(shard, Z_EFFECT);

    const float w = static_cast<float>(_eggWidth) / 2.0f, h = static_cast<float>(_eggHeight);
    // An even chance of flying right or left. The shard lands one to two half egg widths from its
    // start: 20 to 40 units for eggs 40 wide.
    const double r = ClassicRules::randomUnit();
    float x1 = 0, x2 = 0;
    if (r >= 0.5) {
        x1 = point.x + static_cast<float>(ClassicRules::randomUnit()) * w;
        x2 = x1 + w;
    } else {
        x1 = point.x - static_cast<float>(ClassicRules::randomUnit()) * w;
        x2 = x1 - w;
    }
    engine::BezierConfig path;
    path.controlPoint_1 = point;
    // Pulls the curve up towards a random height of 5 to 8.5 egg heights. The path ends one egg
    // height below the bottom edge, so the shard is out of sight when it is handed on for removal.
    path.controlPoint_2 = {x1, static_cast<float>(ClassicRules::randomUnit()) * 3.5f * h + 5 * h};
    path.endPosition = {x2, -h};
    shard->runAction(engine::Sequence::create(
        engine::BezierTo::create(1.25f, path),
        engine::CallFuncN::create([this](engine::Node* node) { removeSpriteAfterExplosion(this, node); })));
    egg->removeAllChildrenWithCleanup(true);
}

void EndlessScene::showGameOverMsg(float) {
    GameUtils::playSoundEffect(SE_GAME_OVER);
    if (_eggBatch) _eggBatch->removeAllChildrenWithCleanup(true);
    engine::Sprite* banner = engine::Sprite::create("gameover.png");
    if (!banner) return;
    const engine::Size design = GameManager::designResolutionSize;
    const float half = banner->getContentSize().height / 2;
    // Starts just above the top edge and stops with its lower edge at mid-screen: on a height of
    // 480, a banner 100 high moves from 530 to 290.
    banner->setPosition(design.width / 2, design.height + half);
    addChild(banner, 9, TAG_GAME_OVER);
    banner->runAction(engine::MoveTo::create(1.5f, {design.width / 2, design.height / 2 + half}));
}

void EndlessScene::moveToEndlessResultScene(float) {
    // Comes before the checks below, so the game is recorded even when no result scene can be
    // shown. In that case the current scene stays.
    replay::Recorder::shared().finishGame(this, _finalScore);
    if (!SceneDirectory::createClassicResultScene) {
        engine::log("EndlessScene: no Classic result scene to show");
        return;
    }
    // The play time is cut to whole seconds: 93.7 becomes 93.
    engine::Scene* result = SceneDirectory::createClassicResultScene(
        _skill, static_cast<int>(_playTime), _bestCombo, _babiesHatched, _whirleysWhacked, _finalScore);
    if (!result) return;
    engine::Director::getInstance()->replaceScene(engine::TransitionFade::create(1.0f, result));
}
