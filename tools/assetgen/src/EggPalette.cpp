/*
 * Keeps the fixed table that ties an egg's number to its name, base colour and shell pattern. Row
 * order is the numbering, so moving a row renumbers the eggs. Channels are divided by 255 because
 * Rgb holds values from 0 to 1.
 */
#include "EggPalette.h"

namespace assetgen {

// Every pair of colours is at least 29 apart in CIE76 Lab distance; the first colours, the ones the
// easy level deals, are the most distinct of all.
const std::array<EggColour, EGG_COLOUR_COUNT>& eggColours() {
    // The table is built once, on the first call. C++ guards that step between threads, which
    // matters because pictures are drawn in parallel.
    static const std::array<EggColour, EGG_COLOUR_COUNT> colours{{
        {"red", {225 / 255.0, 35 / 255.0, 35 / 255.0}, EggPattern::Spots},
        {"blue", {35 / 255.0, 95 / 255.0, 235 / 255.0}, EggPattern::Stripes},
        {"green", {40 / 255.0, 165 / 255.0, 55 / 255.0}, EggPattern::Zigzag},
        {"yellow", {255 / 255.0, 220 / 255.0, 30 / 255.0}, EggPattern::Polka},
        {"purple", {135 / 255.0, 55 / 255.0, 200 / 255.0}, EggPattern::Diagonal},
        {"orange", {255 / 255.0, 130 / 255.0, 0 / 255.0}, EggPattern::Waves},
        {"cyan", {30 / 255.0, 205 / 255.0, 230 / 255.0}, EggPattern::Stars},
        {"pink", {255 / 255.0, 140 / 255.0, 200 / 255.0}, EggPattern::Diamonds},
        {"brown", {125 / 255.0, 75 / 255.0, 35 / 255.0}, EggPattern::Checker},
        {"ivory", {245 / 255.0, 240 / 255.0, 225 / 255.0}, EggPattern::Speckles},
        {"charcoal", {45 / 255.0, 45 / 255.0, 55 / 255.0}, EggPattern::Crosses},
        {"lime", {175 / 255.0, 240 / 255.0, 60 / 255.0}, EggPattern::Bars},
        {"navy", {25 / 255.0, 30 / 255.0, 110 / 255.0}, EggPattern::Spikes},
        {"magenta", {215 / 255.0, 20 / 255.0, 160 / 255.0}, EggPattern::Hearts},
        {"teal", {0 / 255.0, 120 / 255.0, 115 / 255.0}, EggPattern::Chevrons},
        {"grey", {145 / 255.0, 150 / 255.0, 160 / 255.0}, EggPattern::Rings},
        {"maroon", {120 / 255.0, 10 / 255.0, 45 / 255.0}, EggPattern::Hatch},
    }};
    return colours;
}

// Colours count from 1 and wrap past the end: 18 gives (18 - 1) % 17 = 0, red again. The number
// must be at least 1, since 0 would give index -1.
Rgb eggBaseColour(int colour) { return eggColours()[(colour - 1) % EGG_COLOUR_COUNT].base; }

}  // namespace assetgen
