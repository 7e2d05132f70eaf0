/*
 * Settles a shot that has touched something by moving its egg from the launcher batch to the egg
 * batch. The touch recorded in `_flight` is consumed first; then the cells around the touched egg
 * are computed, those covered by nearby eggs are marked, and `chooseSnapCell` picks one.
 * `joinGrid` does the move, and the mode is told last, when the egg already sits in its new place.
 */
#include <cmath>

#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteBatchNode.h"
#include "game/playfield/PlayFieldLayer.h"
#include "game/playfield/SnapTable.h"

void PlayFieldLayer::setPosForShootedBullet() {
    if (!_flight.hasTouched) return;
    // Cleared before the checks below, so one touch is handled at most once, also when the egg
    // turns out to be a bomb.
    _flight.hasTouched = false;
    engine::Sprite* egg = _flight.egg.get();
    // A bomb is not placed; an egg taken out of the launcher batch meanwhile (game over) neither.
    if (!egg || isBomb(egg) || egg->getParent() != _queueBatch) return;
    float lowestScanned = _screenSize.height;
    // Without another egg there are no cells to choose from: the egg stays where it is, and the
    // mode gets the full screen height because nothing was scanned.
    if (!_flight.hitEgg || _flight.hitEgg == egg) {
        joinGrid(egg, sceneToGrid(egg->getPosition()));
        _mode.onEggSnapped(egg, lowestScanned);
        return;
    }
    const bool contactKnown = _flight.contactPoint.x > 0 && _flight.contactPoint.y > 0;
    const engine::Vec2 c = contactKnown ? _flight.contactPoint : _flight.probeEnd;
    engine::Node* mark = _flight.hitEgg->getChildByTag(TAG_REST_MARK);
    const engine::Vec2 hit = mark ? mark->getPosition() : _flight.hitEgg->getPosition();
    const float w = static_cast<float>(_eggWidth), h = static_cast<float>(_eggHeight);
    const SnapCells cells = snapCellsAround(hit, w, h, _eggSpan, _screenSize.width);

    SnapChoiceInput in;
    in.hit = hit;
    in.contact = c;
    in.eggWidth = w;
    in.eggHeight = h;
    in.lastWall = _flight.lastWall;
    in.upperMargin = _rules.upperCellMargin;
    in.valid = cells.valid;
    // An invalid cell lies outside the field: it is never free, also when no egg is near.
    for (int i = 0; i < SNAP_CELL_COUNT; ++i) in.blocked[i] = !cells.valid[i];
    // With a factor of 1.3 and an egg height of 40, eggs up to 52 from the touched egg are
    // scanned.
    const double reach = static_cast<double>(_rules.blockRadiusFactor) * h;
    const engine::Vec2 hitPlace = _flight.hitEgg->getPosition();
    const float grid = gridY();
    for (engine::Sprite* other : _grid.all()) {
        if (other == egg || other == _flight.hitEgg || isLauncherEgg(other)) continue;
        if (!other->isVisible() && !_rules.blockingIncludesHidden) continue;
        const engine::Vec2 place = other->getPosition();
        const double dx = static_cast<double>(place.x) - hitPlace.x, dy = static_cast<double>(place.y) - hitPlace.y;
        if (std::sqrt(dx * dx + dy * dy) > reach) continue;
        lowestScanned = std::min(lowestScanned, place.y + grid);
        const engine::Rect box = other->getBoundingBox();
        for (int i = 0; i < SNAP_CELL_COUNT; ++i)
            if (!in.blocked[i] && box.containsPoint(cells.position[i])) in.blocked[i] = true;
    }
    const SnapCell cell = chooseSnapCell(in);
    // KEEP_PLACE has no entry in the position array, so it must be caught before the index is
    // taken.
    const engine::Vec2 target = cell == SnapCell::KEEP_PLACE ? sceneToGrid(egg->getPosition())
                                                             : cells.position[static_cast<int>(cell)];
    joinGrid(egg, target);
    _mode.onEggSnapped(egg, lowestScanned);
}

void PlayFieldLayer::joinGrid(engine::Sprite* egg, const engine::Vec2& gridPosition) {
    // Leaving the old parent gives up its reference; this one keeps the egg alive until the new
    // batch holds it.
    engine::RefPtr<engine::Sprite> keep(egg);
    const int z = egg->getLocalZOrder(), tag = egg->getTag();
    egg->removeFromParentAndCleanup(false);
    _eggBatch->addChild(egg, z, tag);
    egg->setPosition(gridPosition);
    if (_rules.restMarks) addOneChild(egg);
}
