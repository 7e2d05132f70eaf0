/*
 * Runs the queue of waiting eggs, the launcher with its aiming sprites, and the moment of firing.
 * An egg's place in _bulletEggs gives it its role: the front is shot, the second glides into the
 * launcher, and a new spare joins at the end. shootBullet drives these steps and turns touch input
 * off; an action callback turns it on again after the pass. The character's dip ends by putting
 * the new second egg at its sign and starting the bobbing again.
 */
#include <array>

#include "engine/action/Actions.h"
#include "engine/event/EventListener.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteBatchNode.h"
#include "game/app/GameUtils.h"
#include "game/playfield/PlayFieldLayer.h"

namespace {

constexpr int SLOT_Z = -12;
constexpr int PAD_Z = 2;
constexpr int POINTER_Z = 1;
constexpr int LIGHT_Z = 10;
constexpr float PASS_DURATION = 0.25f;

}  // namespace

// Enters the egg in the batch, the queue and _grid, with its marker hidden. When the picture is
// missing nothing is entered and null comes back, so the queue stays one shorter.
engine::Sprite* PlayFieldLayer::makeLauncherEgg(int color, const engine::Vec2& position) {
    engine::Sprite* egg = engine::Sprite::createWithSpriteFrameName(format("egg%i.png", color));
    if (!egg) return nullptr;
    const int serial = ++_eggSerial;
    _queueBatch->addChild(egg, serial, serial);
    egg->setPosition(position);
    _bulletEggs.pushBack(egg);
    const int code = eggcode::codeOfColor(color);
    _grid.add(egg, code);
    addOneDynomite(egg, code, true);
    return egg;
}

void PlayFieldLayer::initBullets() {
    _bulletEggs.clear();
    if (!_queueBatch) return;
    const float W = _screenSize.width, w = static_cast<float>(_eggWidth), h = static_cast<float>(_eggHeight);
    // Launcher, next egg and spare, in queue order. On a screen 320 wide with 40 by 40 eggs they
    // lie at (160, 40), (243.2, 40) and (300, 20).
    const std::array<engine::Vec2, 3> places{{{0.5f * W, h}, {0.76f * W, h}, {W - 0.5f * w, 0.5f * h}}};
    for (size_t i = 0; i < places.size(); ++i) {
        engine::Sprite* egg = makeLauncherEgg(drawEggColor(), places[i]);
        if (!egg) continue;
        if (i == 0) createAimingSprites(egg->getPosition());
        if (i == 1) {
            if (_rules.lightOnSecondEgg)
                if (engine::Sprite* light = engine::Sprite::createWithSpriteFrameName("light.png")) {
                    light->setPosition(egg->getContentSize().width / 2, egg->getContentSize().height / 2);
                    egg->addChild(light, LIGHT_Z, TAG_BONUS_CHILD);
                }
            // Where there is a sign, its position replaces the computed one.
            if (_nextEggSign) egg->setPosition(_nextEggSign->getPosition());
            if (_character) _character->runAction(createRepeatAction(_character));
        }
    }
    _aim.launchPoint = _mode.computeLaunchPoint();
    _aim.isAiming = true;
}

void PlayFieldLayer::createAimingSprites(const engine::Vec2& slotPosition) {
    // A saved life lays the launcher out again: the old aiming sprites go first.
    for (engine::Sprite* old : {_launcherSlot, _ropeAtEgg, _aimPointer})
        if (old) old->removeFromParentAndCleanup(true);
    _launcherSlot = _ropeAtEgg = _aimPointer = nullptr;
    // The points are children of the sprites just removed, so their entries are cleared as well.
    _ropePoints.fill(nullptr);
    _pointerPoints.fill(nullptr);

    const float w = static_cast<float>(_eggWidth), h = static_cast<float>(_eggHeight);
    _launcherSlot = engine::Sprite::create("virtual_bullet.png");
    // An empty sprite takes over when the picture is missing, here and below, so that the points
    // still have a parent and a position.
    if (!_launcherSlot) _launcherSlot = engine::Sprite::create();
    _launcherSlot->setPosition(slotPosition);
    _launcherSlot->setVisible(false);
    addChild(_launcherSlot, SLOT_Z, _rules.slotTag);
    // checkForShoot refuses a shot while either coordinate of this point is negative.
    _aim.aimPoint = _launcherSlot->getPosition();
    // Offsets from the slot's centre in egg widths and heights, as five pairs from left to right;
    // the last two pairs mirror the first two. With a width of 40, -0.55 means 22 to the left.
    static constexpr std::array<std::array<float, 2>, 10> ROPE{{{-0.55f, -0.1f},
                                                                 {-0.4f, -0.05f},
                                                                 {-0.25f, -0.29f},
                                                                 {-0.16f, -0.2f},
                                                                 {0, -0.36f},
                                                                 {0, -0.22f},
                                                                 {0.25f, -0.29f},
                                                                 {0.16f, -0.2f},
                                                                 {0.55f, -0.1f},
                                                                 {0.4f, -0.05f}}};
    const engine::Size slotSize = _launcherSlot->getContentSize();
    for (size_t i = 0; i < ROPE.size(); ++i) {
        engine::Sprite* point = engine::Sprite::create("pointer_bullet.png");
        if (!point) point = engine::Sprite::create();
        point->setPosition(slotSize.width / 2 + ROPE[i][0] * w, slotSize.height / 2 + ROPE[i][1] * h);
        point->setVisible(false);
        _launcherSlot->addChild(point, static_cast<int>(i) + 1);
        _ropePoints[i] = point;
    }
    _ropeAtEgg = engine::Sprite::create("gun_rope_at_bullet.png");
    if (!_ropeAtEgg) _ropeAtEgg = engine::Sprite::create();
    _ropeAtEgg->setPosition(slotPosition);
    addChild(_ropeAtEgg, PAD_Z, _rules.padTag);

    _aimPointer = engine::Sprite::create("virtual_pointer.png");
    if (!_aimPointer) _aimPointer = engine::Sprite::create();
    // Hidden by opacity, the pointer keeps its position, which executeDestroyBalls uses as the
    // place of the score gain.
    _aimPointer->setOpacity(0);
    addChild(_aimPointer, POINTER_Z, TAG_AIM_POINTER);
    const engine::Size pointerSize = _aimPointer->getContentSize();
    // Tip, left wing, right wing, left neck, right neck.
    const std::array<std::array<float, 2>, 5> ARROW{
        {{0, _rules.arrowTipFactor}, {-0.5f, 0.15f}, {0.5f, 0.15f}, {-0.25f, 0.15f}, {0.25f, 0.15f}}};
    for (size_t i = 0; i < ARROW.size(); ++i) {
        engine::Sprite* point = engine::Sprite::create("pointer_bullet.png");
        if (!point) point = engine::Sprite::create();
        point->setPosition(pointerSize.width / 2 + ARROW[i][0] * w, pointerSize.height / 2 + ARROW[i][1] * h);
        point->setOpacity(0);
        _aimPointer->addChild(point, static_cast<int>(i) + 1);
        _pointerPoints[i] = point;
    }
}

// The shot starts half an egg below the gun line, at mid-screen when there is no gun.
engine::Vec2 PlayFieldLayer::launchPointUnderGun() const {
    const float x = _gun ? _gun->getPositionX() : 0.5f * _screenSize.width;
    return {x, _gunLineY - 0.5f * static_cast<float>(_eggHeight)};
}

engine::Action* PlayFieldLayer::createRepeatAction(engine::Sprite* sprite) {
    const engine::Vec2 at = sprite->getPosition();
    const float c = _character ? _character->getContentSize().height : sprite->getContentSize().height;
    auto* bob = engine::RepeatForever::create(
        engine::Sequence::create(engine::MoveTo::create(0.3f, {at.x, at.y - c / 10}), engine::MoveTo::create(0.3f, at)));
    bob->setTag(_rules.bobbingTag);
    return bob;
}

void PlayFieldLayer::checkForShoot(const engine::Vec2& point) {
    if (_mode.isShootingClosed()) return;
    if (_aim.aimPoint.x >= 0 && _aim.aimPoint.y >= 0 && _aim.isAimSet) shootBullet(point);
}

void PlayFieldLayer::shootBullet(const engine::Vec2&) {
    // Nothing has changed up to here, so a refused shot leaves touch input and aim as they were.
    if (_flight.isFlying || _mode.isFieldBusy() || _bulletEggs.empty()) return;
    GameUtils::playSoundEffect(SE_RUBBER_SHOT);
    // Input stays off until enableTouchScreen runs. Both branches below schedule that call, and a
    // path without it would leave the player unable to aim.
    if (_touchListener) _touchListener->setEnabled(false);
    _aim.isAimSet = false;
    _flight.isFlying = true;
    _flight.wallArmed = true;
    _flight.lastWall = 1;
    _flight.hasLanded = false;
    _flight.hasTouched = false;
    _flight.bouncedThisStep = false;
    _aim.isAiming = false;
    _shotEggCount = 0;
    if (_aimPointer) _aimPointer->setOpacity(0);
    // Has to be read before addBallIntoArrayAndBatch erases the front entry.
    _flight.egg = _bulletEggs.front();
    _mode.onEggFired(_flight.egg.get());
    _mode.hideComboCallout();
    _aim.shotSlope = aimSlope(0.25f);

    const float h = static_cast<float>(_eggHeight);
    // The queue has not moved yet, so index 1 is still the next egg. From A, B, C the shot takes
    // A, B passes into the launcher, and the queue afterwards reads B, C, D.
    if (_bulletEggs.size() > 1 && _launcherSlot) {
        engine::Sprite* next = _bulletEggs.at(1);
        const engine::Vec2 from = next->getPosition();
        const engine::Vec2 slot = _launcherSlot->getPosition();
        bulletEggPassing(next, PASS_DURATION, from, {(from.x + slot.x) / 2, from.y + 2 * h}, slot);
    } else {
        // No egg to pass into the launcher: touch input still comes back after the same pause.
        runAction(engine::Sequence::create(engine::DelayTime::create(PASS_DURATION),
                                           engine::CallFunc::create([this] { enableTouchScreen(); })));
    }
    // Stopped before pickupBall, or the bobbing and the dip would both set the character's
    // position.
    if (_character) _character->stopActionByTag(_rules.bobbingTag);
    pickupBall();
    addBallIntoArrayAndBatch();
}

// p1 and p2 only bend the path. From (240, 40) to a slot at (160, 40) with egg height 40,
// shootBullet passes (200, 120) as p2, which lifts the egg into an arc.
void PlayFieldLayer::bulletEggPassing(engine::Sprite* egg, float duration, const engine::Vec2& p1,
                                      const engine::Vec2& p2, const engine::Vec2& end) {
    engine::BezierConfig curve;
    curve.controlPoint_1 = p1;
    curve.controlPoint_2 = p2;
    curve.endPosition = end;
    egg->runAction(engine::Sequence::create(engine::BezierTo::create(duration, curve),
                                            engine::CallFunc::create([this] { enableTouchScreen(); })));
}

void PlayFieldLayer::addBallIntoArrayAndBatch() {
    // Erasing first makes the egg that passes into the launcher the new front. The new spare then
    // takes the third place used by initBullets.
    if (!_bulletEggs.empty()) _bulletEggs.erase(0);
    if (!_queueBatch) return;
    const float W = _screenSize.width, w = static_cast<float>(_eggWidth), h = static_cast<float>(_eggHeight);
    makeLauncherEgg(_mode.drawSpareEggColor(), {W - 0.5f * w, 0.5f * h});
}

void PlayFieldLayer::pickupBall() {
    if (!_character) return;
    _character->stopActionByTag(_rules.pickupTag);
    const float c = _character->getContentSize().height;
    const float x = _character->getPositionX();
    // A bob or dip cut short may have left the character off its height, so it is reset first. At
    // height 100 it goes from 50 to -50 and back in 0.4 seconds.
    _character->setPositionY(c / 2);
    auto* duck = engine::Sequence::create(engine::MoveTo::create(0.2f, {x, c / 2 - c}),
                                          engine::MoveTo::create(0.2f, {x, c / 2}),
                                          engine::CallFunc::create([this] { character2ContinuePlay(); }));
    duck->setTag(_rules.pickupTag);
    _character->runAction(duck);
}

void PlayFieldLayer::character2ContinuePlay() {
    // The queue has moved on since the shot, so index 1 is now the former spare, which jumps to
    // the sign here.
    if (_bulletEggs.size() > 1 && _nextEggSign) _bulletEggs.at(1)->setPosition(_nextEggSign->getPosition());
    if (_character) _character->runAction(createRepeatAction(_character));
}
