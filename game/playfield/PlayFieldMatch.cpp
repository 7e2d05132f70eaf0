/*
 * Works out what a landed shot destroys and takes it off the field. destroyBalls puts the blasted
 * eggs or the fired egg into _destroyList and widens it to touching eggs of one colour;
 * executeDestroyBalls then decides between a miss and a break. A break first removes the listed
 * eggs and raises _anchorLineY, and only then looks for eggs left hanging, since that search
 * depends on the line and the thinned grid. Both removals count into _shotEggCount before the shot
 * is scored. Launcher eggs share _grid, so the searches skip them.
 */
#include <algorithm>
#include <cmath>
#include <memory>
#include <span>
#include <vector>

#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteBatchNode.h"
#include "game/app/GameUtils.h"
#include "game/playfield/GroupSearch.h"
#include "game/playfield/PlayFieldLayer.h"

namespace {

constexpr size_t MAX_GROUP_ADDITIONS = 3200;
constexpr int MAX_DROP_PASSES = 32000;
constexpr int MAX_FIRE_BURSTS = 6;
// The first four broken eggs throw shards wherever they lie; up to four more do so only when well
// apart.
constexpr size_t SURE_SHARDS = 4;
constexpr size_t MAX_BREAK_SHARDS = 8;
constexpr size_t MAX_DROP_SHARDS = 4;

// An empty list counts as far, and so does a distance exactly equal to the limit.
bool farFromAll(const engine::Sprite* egg, const EggList& throwers, float distance) {
    for (const engine::Sprite* other : throwers)
        if (egg->getPosition().distance(other->getPosition()) < distance) return false;
    return true;
}

bool allAtOrBelow(const EggList& eggs, float gridTopY) {
    for (const engine::Sprite* egg : eggs)
        if (egg->getPositionY() > gridTopY) return false;
    return true;
}

}  // namespace

void PlayFieldLayer::destroyBalls() {
    _destroyList.clear();
    engine::Sprite* fired = _flight.egg.get();
    // The fired egg must still be in play (a game over may have ended it meanwhile).
    if (!fired) return;
    const bool bomb = isBomb(fired);
    if (!bomb && !_grid.contains(fired)) return;
    const float grid = gridY();
    const float topLimit = _mode.breakTopLimitY();
    int code;
    if (bomb) {
        // The blast takes eggs of any colour inside the radius; the bomb's own colour then spreads
        // from them through the group search below.
        code = _flight.bombColor;
        for (engine::Sprite* egg : _grid.all()) {
            if (egg == fired || isLauncherEgg(egg) || _destroyList.contains(egg)) continue;
            // Egg positions are relative to the batch, and adding gridY() brings them to the terms
            // of the limit.
            if (egg->getPositionY() + grid >= topLimit) continue;
            if (egg->getPosition().distance(_flight.probeEnd) < _blastRadius) _destroyList.pushBack(egg);
        }
        removeChildByTag(TAG_LOADED_BOMB, true);
    } else {
        _destroyList.pushBack(fired);
        code = eggColorCode(fired);
    }
    // A code without a colour spreads no further: the list stays at the blasted eggs or the lone
    // fired one.
    if (colorOfCode(code) != 0) {
        const EggList snapshot = _grid.ofCode(code);
        std::vector<engine::Vec2> places, seeds;
        // A plain array, because std::vector<bool> may pack its bits and cannot back a span of
        // bool.
        const std::unique_ptr<bool[]> eligible(new bool[snapshot.size() + 1]);
        places.reserve(snapshot.size());
        // places and eligible share the snapshot's indices. Eggs that may not join keep their
        // entry, so the indices returned by the search lead straight back to the right eggs.
        for (size_t i = 0; i < snapshot.size(); ++i) {
            engine::Sprite* egg = snapshot.at(i);
            places.push_back(egg->getPosition());
            bool mayJoin = egg != fired && !isLauncherEgg(egg) && !_destroyList.contains(egg) &&
                           egg->getPositionY() + grid < topLimit && eggColorCode(egg) == code;
            if (_rules.joinOnlyOpaque) mayJoin = mayJoin && egg->isVisible() && egg->getOpacity() == 255;
            eligible[i] = mayJoin;
        }
        for (engine::Sprite* egg : _destroyList) seeds.push_back(egg->getPosition());
        const std::vector<size_t> added =
            findTouchingGroup(places, std::span<const bool>(eligible.get(), snapshot.size()), seeds,
                              _neighbourDistance, _rules.joinAtNeighbourDistance, MAX_GROUP_ADDITIONS);
        for (size_t index : added) _destroyList.pushBack(snapshot.at(index));
    }
    executeDestroyBalls(bomb);
}

void PlayFieldLayer::executeDestroyBalls(bool bomb) {
    const size_t n = _destroyList.size();
    // The fired egg counts, so it needs two partners: 2 eggs are a miss, 3 break. A bomb goes on
    // even with an empty list.
    if (n < 3 && !bomb) {
        _mode.onShotMissed();
        return;
    }
    const engine::Vec2 p = _aimPointer ? _aimPointer->getPosition() : _flight.probeEnd;
    _scoreGainPos = p;
    _shotEggCount = static_cast<int>(n);
    _mode.onBeforeBreak();
    const float highest = breakListedEggs(_rules.integerGridLines ? 0.0f : -1000000.0f);
    _anchorLineY = std::max(_anchorLineY, highest);
    dropUnderBalls(p);
    _mode.onShotScored(bomb);
}

float PlayFieldLayer::breakListedEggs(float highest) {
    const float grid = gridY();
    const float h = static_cast<float>(_eggHeight);
    int bursts = 0;
    EggList throwers;
    for (size_t i = 0; i < _destroyList.size(); ++i) {
        engine::Sprite* egg = _destroyList.at(i);
        // Hatching, burst and bonus come before removeEggFromPlay, while the egg still has its
        // grid entry and its children.
        _mode.hatchBabyIfShaking(egg);
        const float y = _rules.integerGridLines ? std::trunc(egg->getPositionY()) : egg->getPositionY();
        highest = std::max(highest, y);
        engine::Sprite* marker = dynamiteMarker(egg);
        if (marker && marker->isVisible() && bursts < MAX_FIRE_BURSTS) {
            _mode.eggExplosionAnimation({egg->getPositionX(), egg->getPositionY() + grid});
            ++bursts;
        }
        _mode.chkForDestroyBonus(egg);
        removeEggFromPlay(egg);  // the break list still holds it for its shard
        const size_t thrown = throwers.size();
        // With height 40, the fifth to eighth thrower must lie at least 120 from each earlier one.
        const bool throws = thrown < SURE_SHARDS || (thrown < MAX_BREAK_SHARDS && farFromAll(egg, throwers, 3 * h));
        if (throws)
            throwers.pushBack(egg);
        else
            egg->removeAllChildrenWithCleanup(true);
    }
    _mode.runEffectForBrokenEggs(throwers);
    _destroyList.clear();
    return highest;
}

// Probes the two spots where the upper neighbours' centres lie in the staggered grid: for a 40 by
// 40 egg at (100, 200) these are (80, 236) and (120, 236). One egg box over either spot is enough.
bool PlayFieldLayer::chkHaveAnchorForBall(engine::Sprite* egg) const {
    const float w = static_cast<float>(_eggWidth), h = static_cast<float>(_eggHeight);
    const engine::Vec2 upLeft{egg->getPositionX() - 0.5f * w, egg->getPositionY() + 0.9f * h};
    const engine::Vec2 upRight{egg->getPositionX() + 0.5f * w, egg->getPositionY() + 0.9f * h};
    for (engine::Sprite* other : _grid.all()) {
        // Launcher eggs sit in scene coordinates; their boxes say nothing about the grid.
        if (other == egg || isLauncherEgg(other)) continue;
        const engine::Rect box = other->getBoundingBox();
        if (box.containsPoint(upLeft) || box.containsPoint(upRight)) return true;
    }
    return false;
}

// The top itself holds an egg only if it is within one egg height of the screen's top and less
// than half an egg under the anchor line; otherwise another egg must hold it from above.
bool PlayFieldLayer::hangsWithoutHold(engine::Sprite* egg) const {
    const double h = _eggHeight;
    const bool hangsFromTop = egg->getPositionY() + gridY() > _screenSize.height - h &&
                              static_cast<double>(egg->getPositionY()) > _anchorLineY - 0.5 * h;
    return !hangsFromTop && !chkHaveAnchorForBall(egg);
}

// Grows a group of touching eggs from start, and empties it once it reaches the anchor line, since
// the whole group then holds. With the line at 400 and height 40, a group top of 380 or more
// clears it, and eggs above 480 are not looked at. The height is tested only when an egg joins, so
// a start without neighbours comes back as a group of one.
void PlayFieldLayer::growDropGroup(engine::Sprite* start, const std::vector<engine::Sprite*>& dropped,
                                   std::vector<engine::Sprite*>& group) const {
    const float h = static_cast<float>(_eggHeight);
    const float lowest = _anchorLineY + 2 * h;
    const float reachesTop = _anchorLineY - 0.5f * h;
    group.assign(1, start);
    float top = std::trunc(start->getPositionY());
    // Passes repeat because an egg early in _grid may touch one that joined later in the same
    // pass; a pass without additions ends the search.
    for (int pass = 0; pass < MAX_DROP_PASSES; ++pass) {
        bool added = false;
        for (engine::Sprite* other : _grid.all()) {
            if (isLauncherEgg(other) || other->getPositionY() > lowest) continue;
            if (std::find(group.begin(), group.end(), other) != group.end()) continue;
            if (std::find(dropped.begin(), dropped.end(), other) != dropped.end()) continue;
            bool near = false;
            for (const engine::Sprite* member : group)
                if (other->getPosition().distance(member->getPosition()) < _neighbourDistance) {
                    near = true;
                    break;
                }
            if (!near) continue;
            group.push_back(other);
            added = true;
            top = std::max(top, std::trunc(other->getPositionY()));
            if (top >= reachesTop) {
                group.clear();
                return;
            }
        }
        if (!added) return;
    }
}

void PlayFieldLayer::dropUnderBalls(const engine::Vec2&) {
    std::vector<engine::Sprite*> dropped;
    std::vector<engine::Sprite*> group;
    // This loop only collects. Removal waits until the groups are known, so the indices stay valid
    // and later searches see the same grid.
    for (size_t i = 0; i < _grid.size(); ++i) {
        engine::Sprite* egg = _grid.all().at(i);
        if (isLauncherEgg(egg) || std::find(dropped.begin(), dropped.end(), egg) != dropped.end()) continue;
        if (!_mode.isDropStart(egg)) continue;
        growDropGroup(egg, dropped, group);
        for (engine::Sprite* member : group)
            if (std::find(dropped.begin(), dropped.end(), member) == dropped.end()) dropped.push_back(member);
    }
    if (dropped.empty()) return;
    _shotEggCount += static_cast<int>(dropped.size());
    _mode.onEggsDropped(static_cast<int>(dropped.size()));
    const float h = static_cast<float>(_eggHeight);
    const float shardTop = _mode.dropShardTopY() - gridY();
    EggList throwers;
    EggList hold;  // keeps the dropped eggs alive until the end of the effects
    for (engine::Sprite* egg : dropped) hold.pushBack(egg);
    for (engine::Sprite* egg : dropped) {
        _mode.hatchBabyIfShaking(egg);
        _mode.chkForDestroyBonus(egg);
        removeEggFromPlay(egg);
        // At most four eggs throw here. allAtOrBelow looks at the eggs already chosen, so once one
        // above shardTop is among them, no further egg is added.
        const bool throws = throwers.empty() || (throwers.size() < MAX_DROP_SHARDS && farFromAll(egg, throwers, 3 * h) &&
                                                 allAtOrBelow(throwers, shardTop));
        if (throws)
            throwers.pushBack(egg);
        else
            egg->removeAllChildrenWithCleanup(true);
    }
    _mode.runEffectForBrokenEggs(throwers);
}
