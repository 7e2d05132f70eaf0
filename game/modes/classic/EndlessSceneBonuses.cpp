/*
 * Decides which eggs shake, releases babies from them and hands out and collects bonus eggs.
 * shakeEggs runs in rounds that re-arm themselves. An egg destroyed while it tilts hatches a baby
 * and sets _bonusPending, and addOneBonus turns that flag into a bonus picture on the next egg it
 * is given. Destroying that egg sets the bonus state, which isLightBonusRunning and applyUpBonus
 * act on later.
 */
#include <algorithm>

#include "engine/action/Actions.h"
#include "engine/resource/SpriteFrameCache.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteBatchNode.h"
#include "game/app/GameUtils.h"
#include "game/app/ShakeAction.h"
#include "game/modes/classic/ClassicRules.h"
#include "game/modes/classic/EndlessScene.h"

// ---- Bonus eggs ----------------------------------------------------------------------------------

void EndlessScene::addOneBonus(engine::Sprite* egg) {
    if (!_bonusPending) return;
    // Cleared before the picture is made, so a missing picture still uses up the bonus. Being a
    // flag, it yields one bonus even if two babies hatched before this call.
    _bonusPending = false;
    // Rounds a draw to 0 to 5. The two ends get half the share of the others: 0.05 gives 0, 0.1
    // already gives 1, and 5 needs 0.9 or more.
    const int k = static_cast<int>(5 * ClassicRules::randomUnit() + 0.5);
    const ClassicRules::BonusPick bonus = ClassicRules::bonusForDraw(k);
    engine::Sprite* picture = engine::Sprite::createWithSpriteFrameName(bonus.frame);
    if (!picture) return;
    const engine::Size size = egg->getContentSize();
    picture->setPosition(size.width / 2, size.height / 2);
    // The bonus code travels as the child's z-order, and chkForDestroyBonus reads it back from
    // there. Changing the draw order of this child would change the bonus.
    egg->addChild(picture, bonus.code, TAG_BONUS_CHILD);
}

void EndlessScene::chkForDestroyBonus(engine::Sprite* egg) {
    engine::Node* bonus = egg->getChildByTag(TAG_BONUS_CHILD);
    if (!bonus) return;
    switch (bonus->getLocalZOrder()) {
        case ClassicRules::BONUS_CODE_LIGHT:
            // A second light egg while the first runs does not restart its minute.
            if (!_lightBonusOn) {
                _lightBonusOn = 1;
                _lightBonusStart = GameUtils::GetLogicMillis();
            }
            break;
        case ClassicRules::BONUS_CODE_SCORE2:
            // The score bonuses replace one another: the last one destroyed sets the multiplier.
            _bonusMultiplier = BONUS_SCORE_X2;
            break;
        case ClassicRules::BONUS_CODE_SCORE3:
            _bonusMultiplier = BONUS_SCORE_X3;
            break;
        case ClassicRules::BONUS_CODE_SCORE4:
            _bonusMultiplier = BONUS_SCORE_X4;
            break;
        case ClassicRules::BONUS_CODE_UP:
            _upBonus = 5;
            break;
        default:
            break;
    }
}

// The light bonus ends when asked about, not by a timer: at 59999 ms the answer is still true, and
// the first query from 60000 ms on clears the flag.
bool EndlessScene::isLightBonusRunning() {
    if (!_lightBonusOn) return false;
    if (GameUtils::GetLogicMillisSince(_lightBonusStart) < _lightBonusDuration) return true;
    _lightBonusOn = 0;
    return false;
}

void EndlessScene::applyUpBonus() {
    if (_upBonus != 5) return;
    _upBonus = 0;
    // The grid is sent up 6 rows but counts as lifted after 5, so the checker's test passes before
    // the movement ends. With eggs 40 high the target is 216 up and the test passes at 180. Set
    // before the call, because ballsMovingUpChecker reads it.
    _rowsToRise = 5;
    ballsMovingUp(6);
    GameUtils::playSoundEffect(SE_BOMB);
}

// ---- Babies --------------------------------------------------------------------------------------

void EndlessScene::hatchBabyIfShaking(engine::Sprite* egg) {
    // The shake tilts the egg while it runs: an egg at rest releases nothing.
    if (!_shakingEggs.contains(egg) || !(egg->getRotation() > 0)) return;
    _bonusPending = true;
    // Gives 0 below 0.25, 1 from there to below 0.75 and 2 above, so the middle value comes up
    // about half the time.
    const int k = static_cast<int>(2 * ClassicRules::randomUnit() + 0.5);
    const ClassicRules::BabyPick baby = ClassicRules::babyForDraw(k);
    _babyKind = baby.kind;
    if (engine::Sprite* sprite = engine::Sprite::create(baby.picture)) {
        const float x = egg->getPositionX();
        // Egg positions are relative to the moving batch; adding gridY() turns them into scene
        // coordinates, since the baby is a child of the scene.
        sprite->setPosition(x, egg->getPositionY() + gridY());
        addChild(sprite, 10, TAG_BABY);
        sprite->runAction(engine::Sequence::create(
            engine::DelayTime::create(0.3f), engine::MoveTo::create(1.2f, {x, -sprite->getContentSize().height}),
            engine::CallFuncN::create([this](engine::Node* node) { removeSpriteAfterExplosion(this, node); })));
    }
    ++_babiesHatched;
    GameUtils::playSoundEffect(SE_MAMA);
}

// ---- Shaking -------------------------------------------------------------------------------------

void EndlessScene::updateShakingVariables() {
    // Drawn anew for each round, so the rhythm varies within one game.
    const ClassicRules::ShakeValues values = ClassicRules::drawShakeValues(_skill);
    _shakeInterval = values.interval;
    _shakeDuration = values.duration;
    _shakeCount = values.count;
    _shakeStagger = values.stagger;
}

void EndlessScene::shakeEggs(float) {
    // The interval changes from round to round, so the callback is removed here and scheduled
    // again at the end with the newly drawn value.
    unschedule(&EndlessScene::shakeEggs);
    _shakingEggs.clear();
    // Must precede the picking, which stops at _shakeCount.
    updateShakingVariables();
    pickShakingEggs();
    for (size_t i = 0; i < _shakingEggs.size(); ++i) {
        // Each egg waits its turn: with a stagger of 2 the eggs start after 0, 2 and 4 s.
        engine::Action* shake = engine::Sequence::create(
            engine::DelayTime::create(static_cast<float>(i) * static_cast<float>(_shakeStagger)),
            ShakeAction::actionWithDuration(static_cast<float>(_shakeDuration), 0.1f * static_cast<float>(_eggWidth)));
        shake->setTag(TAG_SHAKE_ACTION);
        _shakingEggs.at(i)->runAction(shake);
    }
    schedule(&EndlessScene::shakeEggs, static_cast<float>(_shakeInterval));
}

void EndlessScene::pickShakingEggs() {
    if (!_eggBatch) return;
    // Only eggs more than four egg heights under the row-adding line qualify: with the line at 400
    // and eggs 40 high, those below 240.
    const float qualifyingLine = static_cast<float>(_rowAddLineY) - 4.0f * static_cast<float>(_eggHeight);
    int picked = 0;
    // The limit ends the search when few or no eggs qualify, so a round may shake fewer than
    // _shakeCount.
    for (int attempt = 0; attempt < 110; ++attempt) {
        const auto& children = _eggBatch->getChildren();
        const int n = static_cast<int>(children.size());
        if (n > 0) {
            // The rounding can reach n, one past the end: 20 children and a draw of 0.98 give 20,
            // which is cut to 19.
            const int index = std::min(static_cast<int>(ClassicRules::randomUnit() * n + 0.5), n - 1);
            auto* egg = static_cast<engine::Sprite*>(children.at(static_cast<size_t>(index)));
            if (!isLauncherEgg(egg) && egg != _flight.egg && egg->getPositionY() + gridY() < qualifyingLine) {
                _shakingEggs.pushBack(egg);
                ++picked;
            }
        }
        if (picked >= _shakeCount) break;
    }
}
