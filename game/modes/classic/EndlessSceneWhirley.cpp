/*
 * Runs the flying bird with its carried egg, and the bolt that loads a bomb. The bird climbs in
 * random steps: if it leaves at the top, one more colour joins the game, while a hit stops the
 * climb, pays gems and frees the launcher for the next shot. The bolt pauses the flight step,
 * plays its backdrop pictures tick by tick, then re-arms the step and swaps the first waiting egg
 * for a bomb. A landed bomb pushes the grid up.
 */
#include <algorithm>
#include <cmath>

#include "engine/action/Actions.h"
#include "engine/event/EventListener.h"
#include "engine/label/Label.h"
#include "engine/render/Texture.h"
#include "engine/resource/SpriteFrameCache.h"
#include "engine/resource/TextureCache.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteBatchNode.h"
#include "game/app/GameManager.h"
#include "game/app/GameUtils.h"
#include "game/app/GlobalConstant.h"
#include "game/host/NativeHelper.h"
#include "game/modes/classic/ClassicRules.h"
#include "game/modes/classic/EndlessScene.h"

namespace {

// Separate tags let a step be replaced or stopped while the wings keep beating.
constexpr int TAG_BIRD_STEP = 30;
constexpr int TAG_BIRD_WINGS = 31;

// Shows a picture that may be a sheet frame or a plain file.
void showPicture(engine::Sprite* sprite, const char* name) {
    // Sheet frames come first, files second. If neither is found, the sprite keeps its old picture
    // and name.
    if (engine::SpriteFrame* frame = engine::SpriteFrameCache::shared().getSpriteFrameByName(name)) {
        sprite->setSpriteFrame(frame);
    } else if (engine::Texture* texture = engine::TextureCache::shared().addImage(name)) {
        sprite->setTexture(texture);
        // An earlier sheet frame may have left a smaller rectangle, so the whole texture is
        // selected again.
        sprite->setTextureRect({0, 0, texture->getContentSize().width, texture->getContentSize().height});
    } else {
        return;
    }
    sprite->setPictureName(name);
}

}  // namespace

// ---- The Whirley ---------------------------------------------------------------------------------

void EndlessScene::initBird() {
    const float W = GameManager::designResolutionSize.width;
    _whirley = engine::Sprite::create("cha_Bird_1.png");
    // A blank sprite stands in for a missing picture, so the code below can use the pointer
    // without a test.
    if (!_whirley) _whirley = engine::Sprite::create();
    _whirley->setPosition(W / 2, -static_cast<float>(_eggHeight) / 2.0f);
    _whirley->setVisible(false);
    addChild(_whirley, 4, TAG_WHIRLEY);
    attachWhirleyEgg();
}

// The carried egg of the next colour, hidden, with its hidden marker; it replaces any earlier one.
void EndlessScene::attachWhirleyEgg() {
    _whirley->removeChildByTag(TAG_WHIRLEY_EGG, true);
    // One colour beyond those in play, capped at the maximum: with 4 colours in play the egg has
    // colour 5.
    const int color = std::min(_colorCount + 1, ClassicRules::MAX_COLORS);
    _whirleyEgg = engine::Sprite::createWithSpriteFrameName(format("egg%i.png", color));
    if (!_whirleyEgg) _whirleyEgg = engine::Sprite::create();
    const engine::Size bird = _whirley->getContentSize();
    _whirleyEgg->setPosition(0.43f * bird.width, -0.07f * bird.height);
    _whirleyEgg->setVisible(false);
    _whirley->addChild(_whirleyEgg, -1, TAG_WHIRLEY_EGG);
    // The marker code is the negative colour less 10, so colour 5 is stored as -15. breakEggEffect
    // needs the marker to find the shard's colour.
    addOneDynomite(_whirleyEgg, -color - 10, true);
}

void EndlessScene::birdFly(float) {
    // With the last colour already in play, the bird has nothing to bring and does not fly.
    if (!_whirley || _colorCount + 1 > ClassicRules::MAX_COLORS) return;
    GameUtils::playSoundEffect(SE_WHIRLEYS_COMING);
    _isWhirleyGone = false;
    // The fall of a bird hit last time may still run: this flight starts clean.
    _whirley->stopAllActions();
    _whirley->setPosition(GameManager::designResolutionSize.width / 2, -static_cast<float>(_eggHeight) / 2.0f);
    // Made anew for this flight because _colorCount may have grown since the last egg was
    // attached.
    attachWhirleyEgg();
    _whirleyStep = ClassicRules::whirleyStepFor(_whirleysWhacked);
    birdWingsAnimation(_whirley);
    // The callback period equals the duration of one move, so a new step begins about when the
    // last one ends. The bird stays hidden until the first callback.
    schedule(&EndlessScene::birdFlying, _whirleyStep);
}

void EndlessScene::birdWingsAnimation(engine::Sprite* bird) {
    auto* animation = engine::Animation::create();
    for (int i = 1; i <= 4; ++i) {
        if (engine::SpriteFrame* frame =
                engine::SpriteFrameCache::shared().getSpriteFrameByName(format("cha_Bird_%i.png", i)))
            animation->addSpriteFrame(frame);
    }
    animation->setDelayPerUnit(0.05f);
    engine::Action* wings = engine::RepeatForever::create(engine::Animate::create(animation));
    if (!wings) return;
    wings->setTag(TAG_BIRD_WINGS);
    // Old wings are stopped first so that two animations do not compete for the same picture.
    bird->stopActionByTag(TAG_BIRD_WINGS);
    bird->runAction(wings);
}

void EndlessScene::birdFlying(float) {
    const float W = GameManager::designResolutionSize.width, H = GameManager::designResolutionSize.height;
    const engine::Size size = _whirley->getContentSize();
    const engine::Vec2 at = _whirley->getPosition();
    _whirley->setVisible(true);
    _whirleyEgg->setVisible(true);

    const double r1 = ClassicRules::randomUnit();
    // The height never falls: a step adds between nothing and one bird height.
    const float newY = at.y + static_cast<float>(ClassicRules::randomUnit()) * size.height;
    const float r3 = static_cast<float>(ClassicRules::randomUnit());
    float newX = 0;
    if (static_cast<int>(r1 + 0.5) == 0) {
        // Sideways steps reach at most 0.7 of the bird's width and stop one width from the edge.
        // From x = 100 with a width of 80, a full step left would reach 44 and is held at 80.
        newX = std::max(at.x - r3 * size.width * 0.7f, size.width);
        _whirley->setScaleX(1);
    } else {
        newX = std::min(at.x + r3 * size.width * 0.7f, W - size.width);
        _whirley->setScaleX(-1);
    }
    engine::Action* step = engine::MoveTo::create(_whirleyStep, {newX, newY});
    step->setTag(TAG_BIRD_STEP);
    _whirley->stopActionByTag(TAG_BIRD_STEP);
    _whirley->runAction(step);

    // The test uses the target of the step, not the present position, so the bird is hidden as
    // soon as its next step would take it out.
    if (newY > H + size.height) {
        _whirley->setVisible(false);
        _whirleyEgg->setVisible(false);
        unschedule(&EndlessScene::birdFlying);
        _isWhirleyGone = true;
        // The price of letting the bird escape. A hit unschedules this callback, so the colour
        // count then stays as it was.
        _colorCount = std::min(_colorCount + 1, ClassicRules::MAX_COLORS);
    }
}

// Tests the flying shot against the bird and, on a hit, settles the whole shot here. Returns true
// only when the shot has been used up.
bool EndlessScene::isCollisionWithBird() {
    if (!_whirley || !_whirleyEgg || !_flight.egg) return false;
    // A hit hides the carried egg, so this also keeps the falling bird from being hit a second
    // time.
    if (!_whirley->isVisible() || !_whirleyEgg->isVisible()) return false;
    if (!(_whirley->getPositionY() > _gunLineY) || _isWhirleyGone) return false;
    // With a collision diameter of 40 the centres must be less than 52 apart; exactly 52 is a
    // miss.
    if (!(_flight.egg->getPosition().distance(_whirley->getPosition()) < 1.3f * _collisionDiameter)) return false;

    // Leaving its parent and the lists must not free it while it is handled here.
    const engine::RefPtr<engine::Sprite> shot = _flight.egg;
    shot->stopAllActions();
    shot->setVisible(false);
    shot->setPosition(0, 0);
    _whirleyEgg->setVisible(false);
    unschedule(&EndlessScene::birdFlying);

    breakEggEffect(_whirleyEgg, true);
    if (isBomb(shot.get())) {
        // The explosion is placed before the bird is lifted below, so it appears where the hit
        // took place.
        bombExplosionAnimation(_whirley->getPosition());
    } else {
        _grid.remove(shot.get());
        _dangerEggs.eraseObject(shot.get());
    }
    shot->removeFromParentAndCleanup(true);

    const engine::Size bird = _whirley->getContentSize();
    // Only the step is stopped, so the wings beat on while the bird jumps up one height and falls
    // below the screen.
    _whirley->stopActionByTag(TAG_BIRD_STEP);
    _whirley->setPositionY(_whirley->getPositionY() + bird.height);
    _whirley->runAction(engine::MoveTo::create(1.2f, {_whirley->getPositionX(), -2 * bird.height}));

    _flight.isFlying = false;
    _flight.hasLanded = true;
    _aim.guideBounced = false;
    _aim.isGuideBusy = false;
    // The next egg is aimed as after any settled shot.
    _aim.isAiming = true;
    GameUtils::playSoundEffect(SE_WHIRLEY_HIT);
    rewardWhirleyHit();
    return true;
}

void EndlessScene::rewardWhirleyHit() {
    // The count sets the step time of the next flight and is passed to the result scene.
    ++_whirleysWhacked;
    const int gems = GlobalConstant::getDimorphodonGem(_skill);
    GameUtils::creditGems(gems);
    _gemLabel->setString(format("%i", GlobalConstant::totalGem));
    const std::string event = format("getDimorphodon_%s", GlobalConstant::getSkillName(_skill).c_str());
    NativeHelper::logFirebaseAnalyticsEvent(event.c_str(), "getDimorphodon", gems);
}

// ---- The bolt and the bomb -----------------------------------------------------------------------

void EndlessScene::initBolt() {
    // A saved life lays the grid out again: the one backdrop stays.
    if (_boltBackdrop) {
        _boltBackdrop->setVisible(false);
        showPicture(_boltBackdrop, "bomb_bg.png");
        return;
    }
    const engine::Size design = GameManager::designResolutionSize;
    _boltBackdrop = engine::Sprite::create("bomb_bg.png");
    if (!_boltBackdrop) _boltBackdrop = engine::Sprite::create();
    _boltBackdrop->setPosition(design.width / 2, design.height / 2);
    _boltBackdrop->setVisible(false);
    addChild(_boltBackdrop, -99, TAG_BOLT_BACKDROP);
}

void EndlessScene::startBolt() { schedule(&EndlessScene::boltControling, 0.05f); }

// Waits until no bolt is running. A request made while _boltTicks is not 0 stays scheduled and
// starts after endBolt resets the counter.
void EndlessScene::boltControling(float) {
    if (_boltTicks != 0) return;
    // Flight steps stay off for the length of the bolt; endBolt arms them again.
    disarmFlightStep();
    unschedule(&EndlessScene::boltControling);
    schedule(&EndlessScene::boltProcessing, 0.1f);
}

void EndlessScene::boltProcessing(float) {
    // The first call shows nothing and only marks the bolt as running. With a length of 3, calls
    // two to four show pictures 1 to 3 and the fifth ends it, 0.5 seconds in all.
    if (_boltTicks == 0) {
        _boltTicks = 1;
        return;
    }
    if (_boltTicks > _boltLength) {
        endBolt();
        return;
    }
    _boltBackdrop->setVisible(true);
    showPicture(_boltBackdrop, ClassicRules::boltPictureForTick(_boltTicks));
    ++_boltTicks;
}

void EndlessScene::endBolt() {
    if (_touchListener) _touchListener->setEnabled(true);
    unschedule(&EndlessScene::boltProcessing);
    armFlightStep();
    _boltBackdrop->setVisible(false);
    // Back to 0 so that a waiting or later bolt can start.
    _boltTicks = 0;
    showPicture(_boltBackdrop, "bomb_bg.png");
    loadBombIntoLauncher();
}

void EndlessScene::loadBombIntoLauncher() {
    if (_bulletEggs.empty()) return;
    // Held here because the egg leaves the grid, the queue and its parent below, and the last of
    // these could free it.
    const engine::RefPtr<engine::Sprite> egg = _bulletEggs.front();
    if (isBomb(egg.get())) return;  // a bomb already waits
    engine::Sprite* bomb = engine::Sprite::create("bomb2.png");
    // Checked before anything is removed, so a missing picture leaves the waiting egg in place.
    if (!bomb) return;
    _grid.remove(egg.get());
    const engine::Vec2 slot = _launcherSlot ? _launcherSlot->getPosition() : egg->getPosition();
    bomb->setPosition(slot.x, slot.y + 0.2f * bomb->getContentSize().height);
    bomb->setOpacity(BOMB_OPACITY);
    addChild(bomb, 1, TAG_LOADED_BOMB);
    // The bomb takes the egg's place at the front, so the queue keeps its length and order.
    _bulletEggs.erase(0);
    _bulletEggs.insert(0, bomb);
    ++_eggSerial;
    egg->removeFromParentAndCleanup(true);
}

void EndlessScene::onBombLanded(const engine::Vec2& p) {
    bombExplosionAnimation(p);
    // Set before the call, since the checker compares against it. With eggs 40 high the grid aims
    // 144 units up and turns back to descending once it has risen 108, unless a shot is still
    // flying.
    _rowsToRise = 3;
    ballsMovingUp(4);
}
