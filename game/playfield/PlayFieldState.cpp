/*
 * Reads the play field out in three forms: a JSON dump of its state, a consistency check of the
 * egg lists, and a plain snapshot for a player. All three are const and gather their data from the
 * field itself, its grid, the current flight, the aim and the mode. The snapshot copies numbers
 * but only points at the egg lists, so it has to be read before the field changes.
 */
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteBatchNode.h"
#include "game/playfield/PlayFieldLayer.h"

namespace {

Json::Value point(const engine::Vec2& p) {
    Json::Value v(Json::arrayValue);
    v.append(p.x);
    v.append(p.y);
    return v;
}

}  // namespace

void PlayFieldLayer::dumpPlayState(Json::Value& play) const {
    play["skill"] = static_cast<int>(_skill);
    // The explicit 64-bit type selects one JSON constructor whatever integer type the score has.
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
    _flight.dump(play);
    _aim.dump(play);
    play["touchEnabled"] = isTouchEnabled();
    // The key is left out while there is no pointer, so a reader must not count on finding it.
    if (_aimPointer) play["aimPointer"] = point(_aimPointer->getPosition());

    play["eggs"] = _grid.dumpEggs(_bulletEggs, _flight.flyingEgg(), TAG_BONUS_CHILD);
    Json::Value queue(Json::arrayValue);
    // Launcher order is kept. A bomb is written as 0 and another egg as its tag, so a bomb between
    // tags 3 and 5 gives [3, 0, 5].
    for (engine::Sprite* egg : _bulletEggs) queue.append(isBomb(egg) ? 0 : egg->getTag());
    play["queue"] = queue;
}

bool PlayFieldLayer::checkInvariants(std::string* why) const {
    // The end of a game strips the grid's markers for its shard fountain: the lists no longer matter.
    if (_mode.isPlayOver()) return true;
    // The grid can't know who else may hold an egg, so it is told both batches, the launcher
    // queue, the eggs being broken, and the flying and touched eggs. A new place that holds eggs
    // has to be added here too.
    EggGrid::Holders holders;
    holders.gridBatch = _eggBatch;
    holders.queueBatch = _queueBatch;
    holders.queue = &_bulletEggs;
    holders.breaking = &_destroyList;
    holders.flying = _flight.flyingEgg();
    holders.touched = _flight.hitEgg.get();
    return _grid.checkInvariants(holders, why);
}

PlayFieldView PlayFieldLayer::view() const {
    PlayFieldView v;
    // One failing condition is enough to forbid a shot. The height test keeps firing closed as
    // long as no egg size is known.
    v.mayFire = isTouchEnabled() && !_flight.isFlying && !_mode.isFieldBusy() && !_mode.isPlayOver() && !_mode.isShootingClosed() &&
                !_bulletEggs.empty() && _launcherSlot && _eggHeight > 0;
    v.isAimSet = _aim.isAimSet;
    v.eggs = &_grid.all();
    v.queue = &_bulletEggs;
    v.screenSize = _screenSize;
    v.launchPoint = _aim.launchPoint;
    v.pointingHeight = getPointingHeight();
    v.aimMinX = _aim.minX;
    v.aimMaxX = _aim.maxX;
    v.eggHeight = static_cast<float>(_eggHeight);
    v.eggSpan = _eggSpan;
    v.neighbourDistance = _neighbourDistance;
    v.collisionDiameter = _collisionDiameter;
    v.gridY = gridY();
    v.breakTopLimitY = _mode.breakTopLimitY();
    return v;
}
