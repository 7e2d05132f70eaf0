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

void PlayFieldLayer::checkForCollision(float) {
    if (!_isFlying || !_flyingEgg || isFieldBusy()) return;
    // Disarm and arm again: the scheduler then runs the step exactly once per frame.
    disarmFlightStep();
    const engine::Vec2 at = _flyingEgg->getPosition();
    const float k = _shotSlope;
    const float s = STEP_LENGTH * static_cast<float>(_eggHeight);
    const float dy = std::sqrt(s * s / (1 + k * k));
    const float dx = k * dy;
    const engine::Vec2 next{at.x + dx, at.y + dy};
    _probeEnd = {next.x, next.y - gridY()};
    _contactPoint = {0, 0};
    if (_flyingEgg->isVisible() && next.y - 0.5f * static_cast<float>(_eggHeight) > launchLineY()) {
        if (!isCollisionWithBird()) findContact(dx, dy);
    }
    if (_hasTouched) return;
    if (!_isFlying) {
        // The scene ended the flight itself (the bird took the egg).
        armFlightStep();
        return;
    }
    if (next.y > _screenSize.height) {
        endFlightAsMiss();
        return;
    }
    checkCollisionWithWall(dx, dy);
    if (_bouncedThisStep)
        _bouncedThisStep = false;
    else
        _flyingEgg->setPosition(next);
    armFlightStep();
}

bool PlayFieldLayer::findContact(float dx, float dy) {
    const size_t subSteps = _rules.extraSubStep ? SUB_STEPS.size() : SUB_STEPS.size() - 1;
    const engine::Vec2 step{dx, dy};
    // Indexing: the mode's top-row hook may touch the lists.
    for (size_t i = 0; i < _allEggs.size(); ++i) {
        engine::Sprite* egg = _allEggs.at(i);
        if (egg == _flyingEgg || !egg->isVisible() || isLauncherEgg(egg)) continue;
        const engine::Vec2 place = egg->getPosition();
        bool touched = false;
        for (size_t f = 0; f < subSteps && !touched; ++f) {
            const engine::Vec2 point = _probeEnd - step * SUB_STEPS[f];
            if (point.distance(place) < _collisionDiameter) {
                _contactPoint = point;
                touched = true;
            }
        }
        if (!touched) touched = _probeEnd.distance(place) < _collisionDiameter;
        if (!touched) {
            if (placeAboveTopRow()) return true;
            continue;
        }
        if (_hasLanded) return true;
        _hasTouched = true;
        setHitEgg(egg);
        onShotTouched();
        if (isBomb(_flyingEgg)) {
            _bombColor = eggColorCode(egg);
        } else if (engine::Sprite* marker = dynamiteMarker(_flyingEgg); marker && !marker->isVisible()) {
            rollDynamiteMarker(marker);
        }
        beginSettling();
        return true;
    }
    return false;
}

void PlayFieldLayer::beginSettling() {
    runAction(engine::Sequence::create(engine::CallFunc::create([this] { stopFlyingNow(); }),
                                       engine::CallFunc::create([this] { setPosForShootedBullet(); }),
                                       engine::CallFunc::create([this] { destroyBalls(); }),
                                       engine::CallFunc::create([this] { stopedFlying(); })));
}

void PlayFieldLayer::endFlightAsMiss() {
    // Nothing stops a shot past the top of the field: it stays there, joined to the grid where it
    // left, and the shot breaks nothing.
    engine::Sprite* egg = _flyingEgg;
    egg->setPositionY(_screenSize.height);
    _hasTouched = true;
    setHitEgg(egg);
    runAction(engine::Sequence::create(engine::CallFunc::create([this] { stopFlyingNow(); }),
                                       engine::CallFunc::create([this] { setPosForShootedBullet(); }),
                                       engine::CallFunc::create([this] {
                                           _destroyList.clear();
                                           if (isBomb(_flyingEgg)) removeChildByTag(TAG_LOADED_BOMB, true);
                                           onShotMissed();
                                       }),
                                       engine::CallFunc::create([this] { stopedFlying(); })));
}

void PlayFieldLayer::checkCollisionWithWall(float, float) {
    const engine::Vec2 at = _flyingEgg->getPosition();
    const float x = std::trunc(at.x), y = std::trunc(at.y);
    const float W = _screenSize.width, m = _eggSpan, w = static_cast<float>(_eggWidth);
    if (!_wallArmed) {
        if (W / 2 - 2 * w < x && x < W / 2 + 2 * w) _wallArmed = true;
    } else if (!_bouncedThisStep && (x < m || x > W - m)) {
        _bouncedThisStep = true;
        _wallHitPoint = at;
        if (x <= m) {
            _flyingEgg->setPosition(m, y);
            _lastWall = 2;
        } else {
            _flyingEgg->setPosition(W - m, y);
            _lastWall = 3;
        }
        _shotSlope = -_shotSlope;
        _wallArmed = false;
    }
    if (_bouncedThisStep && ((m < x && x < W - m) || (_wallHitPoint.y > 0 && y > _wallHitPoint.y +
                                                                                0.2f * static_cast<float>(_eggHeight)))) {
        _bouncedThisStep = false;
        _wallHitPoint = {0, 0};
    }
}

void PlayFieldLayer::stopFlyingNow() {
    if (_flyingEgg) _flyingEgg->stopAllActions();
}

void PlayFieldLayer::stopedFlying() {
    _hasLanded = true;
    _isFlying = false;
    _isAiming = true;
    // The shot is over: keep no hold on eggs that left play with it.
    if (_flyingEgg && !_allEggs.contains(_flyingEgg)) setFlyingEgg(nullptr);
    setHitEgg(nullptr);
    // The shot that ended the game settles after the end: nothing may run on afterwards.
    if (!isPlayOver()) armFlightStep();
}
