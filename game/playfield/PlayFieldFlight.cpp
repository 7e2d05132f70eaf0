/*
 * Moves a fired egg one step at a time and settles it once it meets the grid or leaves the top.
 * checkForCollision works out the next place, lets findContact probe the path, then deals with the
 * top edge and the side walls before moving the sprite. A contact or a miss queues a sequence that
 * stops the egg, places it and ends in stopedFlying. The methods share _flight and _aim.shotSlope,
 * and the step stays disarmed while that sequence runs.
 */
#include <array>
#include <cmath>

#include "engine/action/Actions.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteBatchNode.h"
#include "game/app/GameUtils.h"
#include "game/playfield/PlayFieldLayer.h"

namespace {

const char* const FLIGHT_STEP_KEY = "checkForCollision";
constexpr float FLIGHT_STEP_INTERVAL = 1.0f / 120;
constexpr float STEP_LENGTH = 0.8f;  // egg heights per frame
// Points tested between the last place and the step's end, nearest the last place first.
constexpr std::array<float, 9> SUB_STEPS{0.9f, 0.8f, 0.7f, 0.55f, 0.4f, 0.3f, 0.2f, 0.1f, 0.05f};

}  // namespace

void PlayFieldLayer::armFlightStep() {
    schedule([this](float dt) { checkForCollision(dt); }, FLIGHT_STEP_INTERVAL, FLIGHT_STEP_KEY);
}

void PlayFieldLayer::disarmFlightStep() { unschedule(FLIGHT_STEP_KEY); }

// The time argument is ignored and each step covers a fixed distance, so a shot's speed follows
// how often the step runs. The guard returns with the timer still armed; once disarmed, a path
// must arm it again or start a settling sequence.
void PlayFieldLayer::checkForCollision(float) {
    if (!_flight.isFlying || !_flight.egg || _mode.isFieldBusy()) return;
    // Disarm and arm again: the scheduler then runs the step exactly once per frame.
    disarmFlightStep();
    const engine::Vec2 at = _flight.egg->getPosition();
    const float k = _aim.shotSlope;
    const float s = STEP_LENGTH * static_cast<float>(_eggHeight);
    // The slope is sideways travel per unit of climb, and dx and dy together must span s. With k =
    // 0.75 and s = 40, dy = sqrt(1600 / 1.5625) = 32 and dx = 24.
    const float dy = std::sqrt(s * s / (1 + k * k));
    const float dx = k * dy;
    const engine::Vec2 next{at.x + dx, at.y + dy};
    // Grid eggs are placed relative to their batch, so the probe must be too: next.y 700 with the
    // batch at 100 gives 600.
    _flight.probeEnd = {next.x, next.y - gridY()};
    _flight.contactPoint = {0, 0};
    if (_flight.egg->isVisible() && next.y - 0.5f * static_cast<float>(_eggHeight) > _mode.launchLineY()) {
        if (!_mode.isCollisionWithBird()) findContact(dx, dy);
    }
    if (_flight.hasTouched) return;
    if (!_flight.isFlying) {
        // The scene ended the flight itself (the bird took the egg).
        armFlightStep();
        return;
    }
    if (next.y > _screenSize.height) {
        endFlightAsMiss();
        return;
    }
    checkCollisionWithWall(dx, dy);
    if (_flight.bouncedThisStep)
        _flight.bouncedThisStep = false;
    else
        _flight.egg->setPosition(next);
    armFlightStep();
}

bool PlayFieldLayer::findContact(float dx, float dy) {
    const size_t subSteps = _rules.extraSubStep ? SUB_STEPS.size() : SUB_STEPS.size() - 1;
    const engine::Vec2 step{dx, dy};
    // Indexing: the mode's top-row hook may touch the lists.
    for (size_t i = 0; i < _grid.size(); ++i) {
        engine::Sprite* egg = _grid.all().at(i);
        if (egg == _flight.egg || !egg->isVisible() || isLauncherEgg(egg)) continue;
        const engine::Vec2 place = egg->getPosition();
        bool touched = false;
        for (size_t f = 0; f < subSteps && !touched; ++f) {
            // A factor of 0.9 lies one tenth of the way along the step, so the first hit is the
            // earliest tested point that touches this egg.
            const engine::Vec2 point = _flight.probeEnd - step * SUB_STEPS[f];
            if (point.distance(place) < _collisionDiameter) {
                _flight.contactPoint = point;
                touched = true;
            }
        }
        // A touch found only at the step's end leaves contactPoint at {0, 0}.
        if (!touched) touched = _flight.probeEnd.distance(place) < _collisionDiameter;
        if (!touched) {
            if (_mode.placeAboveTopRow()) return true;
            continue;
        }
        if (_flight.hasLanded) return true;
        _flight.hasTouched = true;
        _flight.hitEgg = egg;
        _mode.onShotTouched();
        if (isBomb(_flight.egg.get())) {
            _flight.bombColor = eggColorCode(egg);
        } else if (engine::Sprite* marker = dynamiteMarker(_flight.egg.get()); marker && !marker->isVisible()) {
            rollDynamiteMarker(marker);
        }
        beginSettling();
        return true;
    }
    return false;
}

void PlayFieldLayer::beginSettling() {
    // stopedFlying has to come last, because it clears hitEgg and may release the flying egg.
    runAction(engine::Sequence::create(engine::CallFunc::create([this] { stopFlyingNow(); }),
                                       engine::CallFunc::create([this] { setPosForShootedBullet(); }),
                                       engine::CallFunc::create([this] { destroyBalls(); }),
                                       engine::CallFunc::create([this] { stopedFlying(); })));
}

void PlayFieldLayer::endFlightAsMiss() {
    // Nothing stops a shot past the top of the field: it stays there, joined to the grid where it
    // left, and the shot breaks nothing.
    engine::Sprite* egg = _flight.egg.get();
    egg->setPositionY(_screenSize.height);
    _flight.hasTouched = true;
    // With no grid egg touched, the shot itself is entered as the egg it hit.
    _flight.hitEgg = egg;
    runAction(engine::Sequence::create(engine::CallFunc::create([this] { stopFlyingNow(); }),
                                       engine::CallFunc::create([this] { setPosForShootedBullet(); }),
                                       engine::CallFunc::create([this] {
                                           _destroyList.clear();
                                           if (isBomb(_flight.egg.get())) removeChildByTag(TAG_LOADED_BOMB, true);
                                           _mode.onShotMissed();
                                       }),
                                       engine::CallFunc::create([this] { stopedFlying(); })));
}

void PlayFieldLayer::checkCollisionWithWall(float, float) {
    const engine::Vec2 at = _flight.egg->getPosition();
    const float x = std::trunc(at.x), y = std::trunc(at.y);
    const float W = _screenSize.width, m = _eggSpan, w = static_cast<float>(_eggWidth);
    if (!_flight.wallArmed) {
        // A wall counts only after the egg has come within two egg widths of the middle, so one
        // touch cannot flip the slope twice. With W = 640 and w = 60 that means 200 < x < 440.
        if (W / 2 - 2 * w < x && x < W / 2 + 2 * w) _flight.wallArmed = true;
    } else if (!_flight.bouncedThisStep && (x < m || x > W - m)) {
        // x is the place before this step: the egg may pass the margin for one step, then is put
        // back on it while the caller skips the move.
        _flight.bouncedThisStep = true;
        _flight.wallHitPoint = at;
        if (x <= m) {
            _flight.egg->setPosition(m, y);
            _flight.lastWall = 2;
        } else {
            _flight.egg->setPosition(W - m, y);
            _flight.lastWall = 3;
        }
        _aim.shotSlope = -_aim.shotSlope;
        _flight.wallArmed = false;
    }
    if (_flight.bouncedThisStep && ((m < x && x < W - m) || (_flight.wallHitPoint.y > 0 && y > _flight.wallHitPoint.y +
                                                                                0.2f * static_cast<float>(_eggHeight)))) {
        _flight.bouncedThisStep = false;
        _flight.wallHitPoint = {0, 0};
    }
}

void PlayFieldLayer::stopFlyingNow() {
    if (_flight.egg) _flight.egg->stopAllActions();
}

void PlayFieldLayer::stopedFlying() {
    _flight.hasLanded = true;
    _flight.isFlying = false;
    _aim.isAiming = true;
    // The shot is over: keep no hold on eggs that left play with it.
    if (_flight.egg && !_grid.contains(_flight.egg.get())) _flight.egg.reset();
    _flight.hitEgg.reset();
    // The shot that ended the game settles after the end: nothing may run on afterwards.
    if (!_mode.isPlayOver()) armFlightStep();
}
