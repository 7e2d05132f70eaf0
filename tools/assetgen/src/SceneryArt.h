#pragma once
// Full-screen and edge scenery of the prehistoric valley: skies, walls, grass, header and footer.

#include "Canvas.h"
#include "Paint.h"

#include <vector>

namespace assetgen {

void drawPlayBackground(Canvas& c, int);
void drawMenuBackground(Canvas& c, int);
void drawLoadingScreen(Canvas& c, int);
// Where the splash of w × h pixels puts its row of eggs and its caption: the caption stands just
// above the row, so it hides no egg, and clear of the loading bar the game lays over the ground.
struct SplashLayout {
    std::vector<PixelBox> eggs;
    PixelBox caption;
};
SplashLayout splashLayout(cairo_t* cr, double w, double h);
// side 0 left, 1 right: a rock edge whose inner side is left open for the eggs.
void drawPlayWall(Canvas& c, int side);
void drawMenuWall(Canvas& c, int side);
void drawGrassBank(Canvas& c, int);
void drawGrassStrip(Canvas& c, int);
void drawNestForeground(Canvas& c, int);
void drawPlayHeader(Canvas& c, int);
void drawPlayFooter(Canvas& c, int);

}  // namespace assetgen
