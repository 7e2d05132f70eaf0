#pragma once

#include "game/app/GameEnums.h"

// What the game says about a chain of consecutive scoring shots.
struct ComboCallout {
    const char* text;  // every text ends with one blank
    SOUND_EFFECT sound;
};

// The call-out for a chain of 3 … 9 shots, or null for a shorter (or impossible) chain.
const ComboCallout* comboCalloutForChain(int chain);

// The chain that sets off the bolt and starts again.
inline constexpr int BOLT_CHAIN = 9;
