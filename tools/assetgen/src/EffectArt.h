#pragma once
// Short-lived effects: fire bursts, bomb bursts, the particle, the bolt flashes and the spinner.

#include "Canvas.h"

namespace assetgen {

inline constexpr int FIRE_FRAMES = 11;
inline constexpr int FIRE_BOMB_FRAMES = 10;

// frame 1 … FIRE_FRAMES: the burst grows, then burns out into smoke.
void drawFireBurst(Canvas& c, int frame);
// frame 1 … FIRE_BOMB_FRAMES: a larger blast with a shock ring and debris.
void drawBombBurst(Canvas& c, int frame);
void drawFireParticle(Canvas& c, int);
// variant 0 and 1 alternate during the flash; bomb first, then bolt.
void drawBombFlash(Canvas& c, int variant);
void drawBoltFlash(Canvas& c, int variant);
void drawLoadingIcon(Canvas& c, int);

}  // namespace assetgen
