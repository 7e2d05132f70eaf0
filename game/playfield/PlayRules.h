#pragma once

#include "engine/core/Color.h"

// The numbers and switches in which the two play modes differ inside the shared mechanics. The
// defaults are the Classic mode's; the Time Trial scene overwrites the fields it needs in its
// constructor (each field says what the Time Trial value is and why it differs).
struct PlayRules {
    // Time Trial: every colour equally likely (a level must be clearable, no colour is rarer);
    // also the dynamite level (1/3 each) and its visibility roll use whole 31-bit draws.
    bool uniformColorDraw = false;
    // Half the contact diameter in egg widths. Time Trial 0.45: shots slip through tighter gaps.
    float collisionFactor = 0.5f;
    // Classic grid eggs carry a hidden rest mark so that a shaking egg still snaps by its place.
    // Time Trial eggs never shake: false.
    bool restMarks = true;
    // Classic keeps the top and anchor lines on whole units. Time Trial keeps fractions: false.
    bool integerGridLines = true;
    // Pointing threshold of a touch move and of the frame's aim, and the drag clamp below the
    // launch point, in egg heights. Time Trial 0.5 (its launch point sits lower).
    float aimMoveThreshold = 0.25f;
    // Scene tags of the launcher slot and of the band's pad. Time Trial 18 and 19.
    int slotTag = 21;
    int padTag = 22;
    // Action tags of the character's bobbing and pick-up. Time Trial 16 and 17.
    int bobbingTag = 19;
    int pickupTag = 20;
    // The first next egg of a Classic game carries a light bonus. Time Trial: false.
    bool lightOnSecondEgg = true;
    // Time Trial: the guide follows every bounce, in the long colour, and its walk turns the
    // slope itself at each wall.
    bool guideAlwaysBounces = false;
    // The guide stops this many contact diameters from an egg. Time Trial 1.0.
    float guideHitFactor = 1.1f;
    // Time Trial: the pointer sits at the step before the contact (it looks less inside the egg).
    bool pointerAtPreviousStep = false;
    // The arrow's tip above the pointer's centre, in egg heights. Time Trial 0.75.
    float arrowTipFactor = 0.5f;
    // Guide colour while the long guide shows. Time Trial alpha 0.25.
    engine::Color4F longGuideColor{0.607843f, 0.24f, 0.016f, 0.1f};
    // Time Trial tests one more sub-step point (f = 0.05) before the full step.
    bool extraSubStep = false;
    // After a bounce the upper cells are tried first when the contact is this many egg heights
    // above the touched egg. Time Trial 0 (its grid does not sink, shots from a wall land higher).
    float upperCellMargin = 0.75f;
    // Eggs within this many egg heights of the touched egg block snap cells. Time Trial 1.2.
    float blockRadiusFactor = 1.3f;
    // Time Trial: hidden eggs (its invisible ceiling row) block snap cells too.
    bool blockingIncludesHidden = false;
    // Time Trial: only fully opaque visible eggs join a breaking group (the ceiling never breaks).
    bool joinOnlyOpaque = false;
    // Time Trial: a group takes eggs at exactly the neighbour distance (≤ instead of <).
    bool joinAtNeighbourDistance = false;
    // Time Trial also hides the loaded egg once the field is finished.
    bool hideLoadedEggWhenOver = false;
};
