#pragma once
// The seventeen egg colours, each paired with its own pattern so that colour-blind players can
// tell the eggs apart by shape as well.

#include "Paint.h"

#include <array>

namespace assetgen {

enum class EggPattern {
    Spots, Stripes, Zigzag, Polka, Diagonal, Waves, Stars, Diamonds, Checker,
    Speckles, Crosses, Bars, Spikes, Hearts, Chevrons, Rings, Hatch
};

struct EggColour {
    const char* name;
    Rgb base;
    EggPattern pattern;
};

inline constexpr int EGG_COLOUR_COUNT = 17;

// Index 0 is colour 1 ("egg1.png").
const std::array<EggColour, EGG_COLOUR_COUNT>& eggColours();
// colour: 1 … 17.
Rgb eggBaseColour(int colour);

}  // namespace assetgen
