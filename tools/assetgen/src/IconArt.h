#pragma once
// The program's icon, for the window, the desktop's menus and the browser page: eggs on a rounded
// sky tile. Each size is drawn on its own, with fewer and plainer eggs as it gets smaller, so that
// even the 16-pixel one reads as an egg instead of a blur.

#include "Canvas.h"

namespace assetgen {

// A square canvas of any size; the argument is unused.
void drawProgramIcon(Canvas& c, int);

// The icon for launchers that crop it to their own shape (a circle, a squircle): the sky fills
// the whole square, the eggs stay inside the middle circle every shape keeps.
void drawMaskableIcon(Canvas& c, int);

}  // namespace assetgen
