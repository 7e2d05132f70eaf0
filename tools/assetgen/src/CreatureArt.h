#pragma once
// The living things: the Whirley (a flapping bird that carries an egg), the character by the
// launcher and the three babies that hatch.

#include "Canvas.h"

namespace assetgen {

inline constexpr int BIRD_FRAMES = 4;

// frame 1 … 4: wings up, level, down, level again; the bird faces left.
void drawBird(Canvas& c, int frame);
void drawCharacter(Canvas& c, int);
// kind 1 … 3.
void drawBaby(Canvas& c, int kind);

}  // namespace assetgen
