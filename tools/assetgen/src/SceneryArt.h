#pragma once
// Full-screen and edge scenery of the prehistoric valley: skies, walls, grass, header and footer.

#include "Canvas.h"

namespace assetgen {

void drawPlayBackground(Canvas& c, int);
void drawMenuBackground(Canvas& c, int);
void drawLoadingScreen(Canvas& c, int);
// side 0 left, 1 right: a rock edge whose inner side is left open for the eggs.
void drawPlayWall(Canvas& c, int side);
void drawMenuWall(Canvas& c, int side);
void drawGrassBank(Canvas& c, int);
void drawGrassStrip(Canvas& c, int);
void drawNestForeground(Canvas& c, int);
void drawPlayHeader(Canvas& c, int);
void drawPlayFooter(Canvas& c, int);

}  // namespace assetgen
