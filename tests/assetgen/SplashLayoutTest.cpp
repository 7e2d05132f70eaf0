// The splash's caption stands clear of its row of eggs, inside the part every screen shows.

#include "Canvas.h"
#include "SceneryArt.h"

#include <gtest/gtest.h>

using namespace assetgen;

TEST(SplashLayout, TheCaptionHidesNoEggAndStaysAboveTheBarOfA4By3Screen) {
    Canvas canvas(640, 1136);  // the size of loading.png
    const SplashLayout layout = splashLayout(canvas.cr(), 640, 1136);
    ASSERT_EQ(layout.eggs.size(), 5u);
    EXPECT_GT(layout.caption.width, 100) << "the caption was measured";
    for (const PixelBox& egg : layout.eggs) EXPECT_FALSE(layout.caption.intersects(egg)) << egg.x;

    // A 4:3 screen shows the middle 852 pixel rows; the game's bar (40 pixels) is centred a
    // tenth of that height above its bottom edge.
    const double shownBottom = 1136 - (1136 - 852) / 2.0;
    const double barTop = shownBottom - 852 * 0.1 - 20;
    EXPECT_LT(layout.caption.y + layout.caption.height, barTop);
}
