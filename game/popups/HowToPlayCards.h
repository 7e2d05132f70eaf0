#pragma once

#include <vector>

#include "game/app/GameEnums.h"

// One card of a mode's first-game guide: its picture (drawn by the art generator), its title and
// a short text.
struct HowToPlayCard {
    const char* picture;
    const char* title;
    const char* text;
};

// The cards of a mode's guide in the order they are shown; empty for a mode nobody plays.
const std::vector<HowToPlayCard>& howToPlayCards(GAME_MODE mode);
