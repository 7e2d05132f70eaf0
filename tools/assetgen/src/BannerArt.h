#pragma once
// Big announcement signs that drop in at the end of a game.

#include "Canvas.h"

namespace assetgen {

void drawGameOverSign(Canvas& c, int);
void drawClearedSign(Canvas& c, int);

}  // namespace assetgen
