#pragma once

#include "engine/render/DrawList.h"

namespace engine {

// Where the design area leaves bands in the frame (a phone taller than the design, a window
// wider), they continue what the area shows at its edge: every upright quad that spans the
// whole edge (a backdrop, a header bar, a colour layer, a fade's black) goes on from the row (or
// column) it shows a few pixels inside the edge out to the frame's edge, so the sky goes on above and the
// ground below. A picture narrower than the edge (an egg, a button, a word) is left out: stretched, it would
// be a streak.
//
// The edge row is shown smoothed along the edge: a pebble or a blade of grass in it would
// otherwise run the band's whole depth as a stripe. Each band item is plain colour, the
// picture's edge texels averaged over a few overlapping stretches, tinted and faded as the quad is.
//
// Appends the band items to `list` (whose items are clipped to `designArea`), in drawing order;
// nothing is drawn inside the design area.
void addBands(DrawList& list, const PixelRect& designArea, const PixelRect& frame);

}  // namespace engine
