#include <algorithm>
#include <unordered_map>

#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteBatchNode.h"
#include "game/app/TextUtils.h"
#include "game/playfield/PlayFieldLayer.h"

namespace {

Json::Value point(const engine::Vec2& p) {
    Json::Value v(Json::arrayValue);
    v.append(p.x);
    v.append(p.y);
    return v;
}

bool fail(std::string* why, const std::string& text) {
    if (why) *why = text;
    return false;
}

}  // namespace

void PlayFieldLayer::dumpPlayState(Json::Value& play) const {
    play["skill"] = static_cast<int>(_skill);
    play["score"] = static_cast<Json::Int64>(_score);
    play["chainCount"] = _chainCount;
    play["comboKind"] = _comboKind;
    play["bestCombo"] = _bestCombo;
    play["babyKind"] = _babyKind;
    play["bonusMultiplier"] = _bonusMultiplier;
    play["shotEggCount"] = _shotEggCount;
    play["colorCount"] = _colorCount;
    play["dynamiteChance"] = _dynamiteChance;
    play["rowsLaid"] = _rowsLaid;
    play["eggSerial"] = _eggSerial;
    play["eggsPerRow"] = _eggsPerRow;
    play["eggWidth"] = _eggWidth;
    play["eggHeight"] = _eggHeight;
    play["eggSpan"] = _eggSpan;
    play["collisionDiameter"] = _collisionDiameter;
    play["neighbourDistance"] = _neighbourDistance;
    play["blastRadius"] = _blastRadius;
    play["gridY"] = gridY();
    play["gridBaseY"] = _gridBaseY;
    play["gridLeftX"] = _gridLeftX;
    play["gunLineY"] = _gunLineY;
    play["topEggY"] = _topEggY;
    play["rowAddLineY"] = _rowAddLineY;
    play["anchorLineY"] = _anchorLineY;
    play["descentDistance"] = _descentDistance;
    play["descentDuration"] = _descentDuration;
    play["isFlying"] = _isFlying;
    play["isAiming"] = _isAiming;
    play["isAimSet"] = _isAimSet;
    play["isDragging"] = _isDragging;
    play["pointerShown"] = _pointerShown;
    play["aimPoint"] = point(_aimPoint);
    play["launchPoint"] = point(_launchPoint);
    play["aimMinX"] = _aimMinX;
    play["aimMaxX"] = _aimMaxX;
    play["shotSlope"] = _shotSlope;
    play["lastWall"] = _lastWall;
    play["bombColor"] = _bombColor;
    play["touchEnabled"] = isTouchEnabled();
    if (_aimPointer) play["aimPointer"] = point(_aimPointer->getPosition());

    Json::Value eggs(Json::arrayValue);
    for (engine::Sprite* egg : _allEggs) {
        Json::Value e;
        e["serial"] = egg->getTag();
        e["color"] = colorOfCode(eggColorCode(egg));
        e["x"] = egg->getPositionX();
        e["y"] = egg->getPositionY();
        e["visible"] = egg->isVisible();
        e["opacity"] = egg->getOpacity();
        const engine::Sprite* marker = dynamiteMarker(egg);
        e["dynamite"] = marker ? marker->getTag() : 0;
        e["dynamiteShown"] = marker && marker->isVisible();
        const engine::Node* bonus = egg->getChildByTag(TAG_BONUS_CHILD);
        e["bonus"] = bonus ? bonus->getLocalZOrder() : 0;
        e["inQueue"] = isLauncherEgg(egg);
        e["flying"] = _isFlying && egg == _flyingEgg;
        eggs.append(e);
    }
    play["eggs"] = eggs;
    Json::Value queue(Json::arrayValue);
    for (engine::Sprite* egg : _bulletEggs) queue.append(isBomb(egg) ? 0 : egg->getTag());
    play["queue"] = queue;
}

bool PlayFieldLayer::checkInvariants(std::string* why) const {
    // The end of a game strips the grid's markers for its shard fountain: the lists no longer matter.
    if (isPlayOver()) return true;
    std::unordered_map<const engine::Sprite*, int> seen;
    for (engine::Sprite* egg : _allEggs) {
        if (++seen[egg] > 1) return fail(why, format("egg %i is listed twice", egg->getTag()));
        const engine::Node* parent = egg->getParent();
        if (!parent || (parent != _eggBatch && parent != _queueBatch))
            return fail(why, format("egg %i is listed but not in a batch", egg->getTag()));
        const int code = eggColorCode(egg);
        if (colorOfCode(code) == 0) return fail(why, format("egg %i has no colour code", egg->getTag()));
        for (int k = 0; k < COLOR_COUNT_MAX; ++k) {
            const auto& list = _colorEggLists[static_cast<size_t>(k)];
            const long count = std::count(list.begin(), list.end(), egg);
            const long expected = (-11 - code) == k ? 1 : 0;
            if (count != expected)
                return fail(why, format("egg %i is %li times in colour list %i", egg->getTag(), count, k));
        }
    }
    for (const auto& list : _colorEggLists)
        for (engine::Sprite* egg : list)
            if (!seen.count(egg)) return fail(why, format("colour list holds egg %i out of play", egg->getTag()));
    if (_eggBatch)
        for (engine::Node* child : _eggBatch->getChildren())
            if (!seen.count(static_cast<engine::Sprite*>(child)))
                return fail(why, format("grid egg %i is not listed", child->getTag()));
    if (_queueBatch)
        for (engine::Node* child : _queueBatch->getChildren()) {
            auto* egg = static_cast<engine::Sprite*>(child);
            if (_isFlying && egg == _flyingEgg) continue;
            if (!_bulletEggs.contains(egg))
                return fail(why, format("launcher batch holds egg %i outside the queue", egg->getTag()));
        }
    for (engine::Sprite* egg : _bulletEggs) {
        if (isBomb(egg)) {
            if (seen.count(egg)) return fail(why, "a loaded bomb is listed as an egg");
            continue;
        }
        if (!seen.count(egg) || egg->getParent() != _queueBatch)
            return fail(why, format("queue egg %i is not a launcher egg in play", egg->getTag()));
    }
    for (engine::Sprite* egg : _destroyList)
        if (!seen.count(egg)) return fail(why, format("break list holds egg %i out of play", egg->getTag()));
    if (_isFlying && _flyingEgg && !isBomb(_flyingEgg) && !seen.count(_flyingEgg))
        return fail(why, "the egg in flight is out of play");
    if (_hitEgg && !seen.count(_hitEgg)) return fail(why, "the touched egg is out of play");
    return true;
}
