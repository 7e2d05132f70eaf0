#pragma once
// Eggs and what sits on them: the coloured eggs, dynamite markers, bonus badges, shell shards,
// the bomb and the egg-shaped slider thumb.

#include "Canvas.h"

namespace assetgen {

// colour: 1 … 17.
void drawEgg(Canvas& c, int colour);
// level 1 … 3 (one, two or three sticks), frame 1 … 3 (the fuse flicker).
void drawDynamite(Canvas& c, int level, int frame);
void drawLightBonus(Canvas& c, int);
// multiplier 2 … 4.
void drawScoreBonus(Canvas& c, int multiplier);
void drawUpBonus(Canvas& c, int);
void drawBrokenPiece(Canvas& c, int colour);
void drawBrokenStars(Canvas& c, int);
void drawBomb(Canvas& c, int);
void drawEggThumb(Canvas& c, int);

// The egg body alone, centred on (cx, cy), for pictures that show an egg among other things.
void paintEgg(cairo_t* cr, int colour, double cx, double cy, double rx, double ry);

}  // namespace assetgen
