/*
 * Checks, without a play field or a screen, where a flying egg comes to rest beside the egg it
 * touched. The first test feeds chooseSnapCell() a table of contacts, walls and taken cells; the
 * second checks which cells around an egg snapCellsAround() lets into the screen. Coordinates grow
 * upwards, so a contact at y 290 comes from below an egg at 300.
 */
#include <gtest/gtest.h>

#include <initializer_list>

#include "game/playfield/SnapTable.h"

namespace {

using C = SnapCell;

struct Case {
    const char* name;
    // 3 after a bounce off the right wall, 2 after the left wall, 1 in the cases without a bounce.
    int lastWall;
    engine::Vec2 contact;
    // Cells taken by other eggs, while `invalid` lists those outside the screen. A cell may be in
    // both: with R only taken the egg still goes lower right, with R also invalid it turns to the
    // lower left.
    std::initializer_list<C> blocked;
    std::initializer_list<C> invalid;
    C expected;
};

// The touched egg sits at (100, 300); eggs are 30 × 32; after a bounce the upper cells come first
// from 0.75 egg heights (24) above it.
TEST(SnapTable, ChoosesTheCellByWallAndContact) {
    // Height decides after a bounce: a contact at 325 is 25 above the egg, past the 24, and goes
    // to the upper cell; one at 320 is only 20 above and goes to the lower.
    const Case cases[] = {
        {"right, near the centre: lower right", 1, {105, 290}, {}, {}, C::DR},
        {"right, far out: side", 1, {120, 290}, {}, {}, C::R},
        {"right, far out, side taken: lower right", 1, {120, 290}, {C::R}, {}, C::DR},
        {"right, lower right taken, from below: lower left", 1, {120, 290}, {C::DR}, {}, C::DL},
        {"right, lower right taken, from above: side", 1, {120, 310}, {C::DR}, {}, C::R},
        {"right, lower right and side taken, from above: keeps its place", 1, {120, 310}, {C::DR, C::R}, {},
         C::KEEP_PLACE},
        {"right, both lower taken: side", 1, {120, 290}, {C::DR, C::DL}, {}, C::R},
        {"right, all three taken: lower right regardless", 1, {120, 290}, {C::DR, C::DL, C::R}, {}, C::DR},
        {"left, near the centre: lower left", 1, {95, 290}, {}, {}, C::DL},
        {"left, far out: side", 1, {80, 290}, {}, {}, C::L},
        {"left, lower left taken, from below: lower right", 1, {80, 290}, {C::DL}, {}, C::DR},
        {"left, all three taken: lower left regardless", 1, {80, 290}, {C::DL, C::DR, C::L}, {}, C::DL},
        {"from the right wall, high: upper right", 3, {110, 325}, {}, {}, C::UR},
        {"from the right wall, high, upper taken: side", 3, {110, 325}, {C::UR}, {}, C::R},
        {"from the right wall, low: lower right", 3, {110, 320}, {}, {}, C::DR},
        {"from the right wall, low, lower taken: side", 3, {110, 320}, {C::DR}, {}, C::R},
        {"from the right wall, nothing free: lower right", 3, {110, 320}, {C::DR, C::R}, {}, C::DR},
        {"from the right wall at the edge: lower left", 3, {110, 320}, {C::DR, C::R}, {C::R}, C::DL},
        {"from the left wall, high: upper left", 2, {90, 330}, {}, {}, C::UL},
        {"from the left wall, low: lower left", 2, {90, 300}, {}, {}, C::DL},
        {"from the left wall at the edge: lower right", 2, {90, 300}, {C::DL, C::L}, {C::L}, C::DR},
        {"from the left wall, nothing free: lower left", 2, {90, 300}, {C::DL, C::L, C::DR}, {C::L}, C::DL},
    };
    for (const Case& c : cases) {
        SnapChoiceInput in;
        in.hit = {100, 300};
        in.contact = c.contact;
        in.eggWidth = 30;
        in.eggHeight = 32;
        in.lastWall = c.lastWall;
        in.upperMargin = 0.75f;
        // Cells are valid unless a case says otherwise, so the table lists only the exceptions.
        in.valid.fill(true);
        for (C cell : c.invalid) in.valid[static_cast<int>(cell)] = false;
        for (C cell : c.blocked) in.blocked[static_cast<int>(cell)] = true;
        EXPECT_EQ(chooseSnapCell(in), c.expected) << c.name;
    }
}

TEST(SnapTable, CellsPastHalfAnEggFromTheEdgeAreInvalid) {
    // An egg of an odd row's first column: nothing fits to its left.
    const SnapCells left = snapCellsAround({18, 300}, 30, 32, 30, 320);
    // The side cell would be centred at 18 - 30 = -12 and the slanted ones at 18 - 15 = 3, all
    // less than half an egg, 15, from the left edge.
    EXPECT_FALSE(left.valid[static_cast<int>(C::L)]);
    EXPECT_FALSE(left.valid[static_cast<int>(C::UL)]);
    EXPECT_FALSE(left.valid[static_cast<int>(C::DL)]);
    EXPECT_TRUE(left.valid[static_cast<int>(C::R)]);
    EXPECT_TRUE(left.valid[static_cast<int>(C::DR)]);
    EXPECT_FLOAT_EQ(left.position[static_cast<int>(C::DR)].y, 300 - 0.9f * 32);
    const SnapCells right = snapCellsAround({288, 300}, 30, 32, 30, 320);
    // 288 + 30 = 318 lies past 320 - 15 = 305.
    EXPECT_FALSE(right.valid[static_cast<int>(C::R)]);
    EXPECT_TRUE(right.valid[static_cast<int>(C::UR)]);  // 303 ≤ 305
}

}  // namespace
