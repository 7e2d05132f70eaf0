/*
 * Works out the six cells around a touched egg and chooses the one a landing egg takes.
 * `snapCellsAround` gives positions and marks the cells that fit between the field's edges; the
 * caller turns that into blocked flags, adds the cells covered by eggs, and passes both to
 * `chooseSnapCell`. The choice depends on the last wall bounced off and on where the contact lies
 * relative to the touched egg's centre.
 */
#include "game/playfield/SnapTable.h"

#include <initializer_list>

namespace {

// KEEP_PLACE converts to 6, one past the last slot, so only the six real cells may be used as an
// index.
int index(SnapCell cell) { return static_cast<int>(cell); }

}  // namespace

// Rows lie 0.9 egg heights apart and are shifted by half a width: for a hit at (100, 200) and eggs
// of 40 by 40, L is (60, 200) and UL is (80, 236).
SnapCells snapCellsAround(const engine::Vec2& hit, float w, float h, float m, float fieldWidth) {
    SnapCells cells;
    const float x = hit.x, y = hit.y;
    cells.position[index(SnapCell::L)] = {x - w, y};
    cells.position[index(SnapCell::R)] = {x + w, y};
    cells.position[index(SnapCell::UL)] = {x - w / 2, y + 0.9f * h};
    cells.position[index(SnapCell::DL)] = {x - w / 2, y - 0.9f * h};
    cells.position[index(SnapCell::UR)] = {x + w / 2, y + 0.9f * h};
    cells.position[index(SnapCell::DR)] = {x + w / 2, y - 0.9f * h};
    // With a span of 40 and a field 320 wide, centres must lie from 20 to 300. A touched egg at x
    // 30 with width 40 then has no valid L (-10) or UL (10), while DR (50) is valid.
    const double left = static_cast<double>(m) / 2;
    const double right = static_cast<double>(fieldWidth) - static_cast<double>(m) / 2;
    cells.valid[index(SnapCell::L)] = static_cast<double>(x) - w >= left;
    cells.valid[index(SnapCell::R)] = static_cast<double>(x) + w <= right;
    cells.valid[index(SnapCell::UL)] = static_cast<double>(x) - w / 2 >= left;
    cells.valid[index(SnapCell::DL)] = static_cast<double>(x) - w / 2 >= left;
    cells.valid[index(SnapCell::UR)] = static_cast<double>(x) + w / 2 <= right;
    cells.valid[index(SnapCell::DR)] = static_cast<double>(x) + w / 2 <= right;
    return cells;
}

SnapCell chooseSnapCell(const SnapChoiceInput& in) {
    auto isFree = [&](SnapCell c) { return !in.blocked[index(c)]; };
    auto firstFree = [&](std::initializer_list<SnapCell> order) {
        for (SnapCell c : order)
            if (isFree(c)) return c;
        return SnapCell::KEEP_PLACE;
    };
    const float cx = in.contact.x, cy = in.contact.y, hx = in.hit.x, hy = in.hit.y;
    const float halfW = in.eggWidth / 2;

    // After a bounce the egg is tried on the side of the wall it came from. With a margin of 0.75,
    // height 40 and a touched egg at y 200, the upper cell comes first from contact y 230; below
    // that it is not tried at all.
    if (in.lastWall == 3 || in.lastWall == 2) {
        const bool fromRight = in.lastWall == 3;
        const SnapCell up = fromRight ? SnapCell::UR : SnapCell::UL;
        const SnapCell side = fromRight ? SnapCell::R : SnapCell::L;
        const SnapCell down = fromRight ? SnapCell::DR : SnapCell::DL;
        const SnapCell otherDown = fromRight ? SnapCell::DL : SnapCell::DR;
        const SnapCell pick = cy >= hy + in.upperMargin * in.eggHeight ? firstFree({up, side, down})
                                                                        : firstFree({down, side});
        if (pick != SnapCell::KEEP_PLACE) return pick;
        // Nothing tried was free. The opposite lower cell is taken only if it is free and the side
        // cell lies outside the field; otherwise the egg goes to the lower cell although that is
        // blocked.
        return isFree(otherDown) && !in.valid[index(side)] ? otherDown : down;
    }

    // No bounce yet: the lower cell on the contact's side, the side cell, or the other lower cell.
    const bool right = cx >= hx;
    const SnapCell side = right ? SnapCell::R : SnapCell::L;
    const SnapCell down = right ? SnapCell::DR : SnapCell::DL;
    const SnapCell otherDown = right ? SnapCell::DL : SnapCell::DR;
    const bool nearCentre = right ? cx < hx + halfW : cx > hx - halfW;
    // With both cells free, the distance from the centre decides: for a touched egg at x 100 and
    // width 40, a contact at 110 goes below and one at 125 goes to the side.
    if (isFree(down)) return !isFree(side) || nearCentre ? down : side;
    // Only the opposite lower cell is free below. A contact under the centre may cross over to it;
    // a higher one takes the side cell or stays where it touched.
    if (isFree(otherDown)) {
        if (cy < hy) return otherDown;
        return isFree(side) ? side : SnapCell::KEEP_PLACE;
    }
    return isFree(side) ? side : down;
}
