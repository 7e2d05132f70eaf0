#pragma once

#include "engine/core/Geometry.h"

// Where the menu's two play buttons sit: one above and one below a base line, which screens of
// a height / width just over 1.5 lower from the middle so the logo keeps its room.
namespace MenuLayout {

inline constexpr float PLAY_BUTTON_GAP = 12;     // times the content scale, above and below the line
inline constexpr float SETTING_BUTTON_GAP = 20;  // times the content scale, between the small buttons

float playButtonsBaseLine(const engine::Size& visible);

}  // namespace MenuLayout
