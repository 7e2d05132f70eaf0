#pragma once
// The first-game guide's card pictures (aiming, breaking, the sinking grid, the clock) and its
// round close button.

#include "Canvas.h"

namespace assetgen {

// The slingshot pulled back by a finger, with the dashed aim line it shoots along.
void drawGuideAim(Canvas& c, int);
// Three eggs of one colour breaking; two eggs that lost their hold falling.
void drawGuideMatch(Canvas& c, int);
// The grid sinking towards the red launcher line.
void drawGuideSink(Canvas& c, int);
// A level under a stopwatch, with the cleared-share bar at the bottom left.
void drawGuideClock(Canvas& c, int);
void drawGuideCloseButton(Canvas& c, int);

}  // namespace assetgen
