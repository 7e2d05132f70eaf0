#pragma once
// The launcher corner of the play field: the slingshot, its band pieces, the aiming marks, the
// next-egg nest, the speech bubble and the Time Trial progress flag.

#include "Canvas.h"

namespace assetgen {

void drawSlingshot(Canvas& c, int);
void drawLauncherLine(Canvas& c, int);
void drawBandPad(Canvas& c, int);
void drawLauncherSlot(Canvas& c, int);
void drawAimPointer(Canvas& c, int);
void drawRopePoint(Canvas& c, int);
void drawNextEggNest(Canvas& c, int);
void drawTalkBubble(Canvas& c, int);
void drawProgressFrame(Canvas& c, int);
void drawProgressTrack(Canvas& c, int);
void drawProgressFlag(Canvas& c, int);

}  // namespace assetgen
