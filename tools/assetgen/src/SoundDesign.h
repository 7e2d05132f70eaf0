#pragma once
// The recipe of every sound effect, each synthesised from voices.

#include "Synth.h"

namespace assetgen {

Samples soundBomb();
Samples soundBreakEgg();
Samples soundPop();
Samples soundRubberShot();
Samples soundBirdHit();
Samples soundEggHit();
Samples soundMama();
Samples soundWarning();
Samples soundWhirleyHit();
Samples soundSiren();
Samples soundWhirleysComing();
// level 1 (Combo) … 7 (Dynomite): longer and higher each level.
Samples soundComboJingle(int level);
Samples soundGameOver();
Samples soundClick();
Samples soundSelect();
Samples soundBonus();
Samples soundPopupOpen();
Samples soundPopupClose();
Samples soundPush(int variant);

}  // namespace assetgen
