#pragma once

#include <array>

#include "engine/core/Vec2.h"

// The six honeycomb cells around a touched egg and the choice of the one a landing egg takes.
enum class SnapCell { L, R, UL, DL, UR, DR, KEEP_PLACE };

inline constexpr int SNAP_CELL_COUNT = 6;

struct SnapCells {
    std::array<engine::Vec2, SNAP_CELL_COUNT> position;  // computed from the touched egg, valid or not
    std::array<bool, SNAP_CELL_COUNT> valid{};
};

// Cells around `hit` (the touched egg's place); a cell is valid when its centre keeps half an
// egg span from the field's edges (0 … fieldWidth).
SnapCells snapCellsAround(const engine::Vec2& hit, float eggWidth, float eggHeight, float eggSpan, float fieldWidth);

struct SnapChoiceInput {
    engine::Vec2 hit;      // the touched egg's place
    engine::Vec2 contact;  // where the flying egg touched
    float eggWidth = 0;
    float eggHeight = 0;
    int lastWall = 1;  // 1 no bounce, 2 last off the left wall, 3 off the right wall
    // After a bounce the upper cells come first when the contact is this far above the hit egg.
    float upperMargin = 0;
    std::array<bool, SNAP_CELL_COUNT> blocked{};
    std::array<bool, SNAP_CELL_COUNT> valid{};
};

// The cell taken; a blocked cell may be returned when nothing better is left (the egg then sits
// on it anyway), and KEEP_PLACE when the egg is to stay where it touched.
SnapCell chooseSnapCell(const SnapChoiceInput& in);
