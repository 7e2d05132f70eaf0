// What the bands beyond the design area show: its edges continued.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/core/AutoreleasePool.h"
#include "engine/render/BandFill.h"
#include "engine/render/Image.h"

namespace engine {
namespace {

// A 100 × 200 design area in the middle of a 100 × 300 frame: bands of 50 above and below.
const PixelRect kTall{0, 0, 100, 300};
const PixelRect kArea{0, 50, 100, 200};

struct Rgba {
    uint8_t r, g, b, a;
    bool operator==(const Rgba&) const = default;
};

// An upright quad as the renderer makes them: bottom-left, bottom-right, top-left, top-right.
void addQuad(DrawList& list, float x, float y, float w, float h, Texture* texture,
             Rgba c = {255, 255, 255, 255}, const PixelRect& clip = kArea) {
    // v runs from 0 at the top to 1 at the bottom and y grows downwards, so the first row of a
    // picture lands on the quad's upper edge.
    const PixelVertex v[4] = {{x, y + h, c.r, c.g, c.b, c.a, 0, 1},
                              {x + w, y + h, c.r, c.g, c.b, c.a, 1, 1},
                              {x, y, c.r, c.g, c.b, c.a, 0, 0},
                              {x + w, y, c.r, c.g, c.b, c.a, 1, 0}};
    // Two triangles sharing the diagonal from bottom-right (1) to top-left (2).
    const uint16_t indices[6] = {0, 1, 2, 2, 1, 3};
    list.add(texture, clip, v, indices);
}

// A picture of `width` × `rows.size()` texels, each row one colour.
RefPtr<Texture> picture(int width, const std::vector<Rgba>& rows) {
    // Four bytes a texel, row after row from the top, so `rows[0]` is what touches the upper edge
    // of a quad.
    std::vector<uint8_t> rgba;
    for (const Rgba& row : rows) {
        for (int x = 0; x < width; ++x) rgba.insert(rgba.end(), {row.r, row.g, row.b, row.a});
    }
    return Texture::createWithImage(
        Image::createWithRawData(width, static_cast<int>(rows.size()), std::move(rgba)));
}

Rgba colourOf(const PixelVertex& v) {
    return {v.r, v.g, v.b, v.a};
}

// The pixels a band item covers (its clip) and the colours of its corners.
struct BandItem {
    PixelRect rect;
    std::vector<Rgba> colours;
    // How far the item's vertices reach along the axis that leads out of the design area. The
    // starting values are inverted, so the first vertex replaces both.
    float minAlong = 1e9f, maxAlong = -1e9f;
};

// Reads back what addBands appended. `drawn` is the number of items the test had put in the list
// itself; everything from that index on is taken for a band. With `sideways` the reach is measured
// in x, for bands at the left and right, instead of in y.
std::vector<BandItem> bandItems(const DrawList& list, size_t drawn, bool sideways = false) {
    std::vector<BandItem> items;
    for (size_t i = drawn; i < list.size(); ++i) {
        BandItem item{list[i].clip, {}};
        EXPECT_EQ(list[i].texture.get(), nullptr) << "bands are plain colour";
        for (const PixelVertex& v : list.verticesOf(list[i])) {
            item.colours.push_back(colourOf(v));
            item.minAlong = std::min(item.minAlong, sideways ? v.x : v.y);
            item.maxAlong = std::max(item.maxAlong, sideways ? v.x : v.y);
        }
        items.push_back(item);
    }
    return items;
}

class BandFill : public ::testing::Test {
protected:
    // Each test starts with an empty pool: whatever was autoreleased in the one before is let go
    // here.
    void TearDown() override { AutoreleasePool::shared().drain(); }
    static constexpr Rgba kSky{100, 160, 240, 255}, kHill{60, 140, 60, 255}, kGround{120, 80, 40, 255};
    // Stretched over the 200 pixels of kArea, each of the four rows is 50 high: sky at the upper
    // edge, ground at the lower, hills touching neither.
    RefPtr<Texture> backdrop = picture(4, {kSky, kHill, kHill, kGround});
};

TEST_F(BandFill, TheSkyGoesOnAboveAndTheGroundBelow) {
    DrawList list;
    addQuad(list, 0, 50, 100, 200, backdrop.get());
    addBands(list, kArea, kTall);
    const auto bands = bandItems(list, 1);
    ASSERT_EQ(bands.size(), 2u);
    // The upper band comes first in the list, then the lower, which starts at 50 + 200 = 250.
    EXPECT_EQ(bands[0].rect, (PixelRect{0, 0, 100, 50}));
    EXPECT_EQ(bands[1].rect, (PixelRect{0, 250, 100, 50}));
    // From the design area's edge out to the frame's.
    EXPECT_FLOAT_EQ(bands[0].minAlong, 0);
    EXPECT_FLOAT_EQ(bands[0].maxAlong, 50);
    EXPECT_FLOAT_EQ(bands[1].minAlong, 250);
    EXPECT_FLOAT_EQ(bands[1].maxAlong, 300);
    // All corners have the same colour because the edge row of the picture is uniform.
    for (const Rgba& c : bands[0].colours) EXPECT_EQ(c, kSky);
    for (const Rgba& c : bands[1].colours) EXPECT_EQ(c, kGround);
}

TEST_F(BandFill, APicturesOutlineAtTheEdgeIsNotTheBandsColour) {
    std::vector<Rgba> rows(100, kSky);
    // With 100 rows over 200 pixels, a row is 2 pixels high. The dark outline is just the
    // outermost row at each end, so the expected sky colour has to come from further in.
    rows.front() = rows.back() = {20, 20, 20, 255};
    RefPtr<Texture> outlined = picture(4, rows);
    DrawList list;
    addQuad(list, 0, 50, 100, 200, outlined.get());
    addBands(list, kArea, kTall);
    const auto bands = bandItems(list, 1);
    ASSERT_EQ(bands.size(), 2u);
    for (const BandItem& band : bands) {
        for (const Rgba& c : band.colours) EXPECT_EQ(c, kSky);
    }
}

TEST_F(BandFill, OnlyWhatSpansTheWholeEdgeIsContinued) {
    struct Case {
        const char* name;
        float x, y, w, h;
        size_t bands;
    };
    // To count, a quad must reach the edge and span its width, both after clipping and with a
    // pixel of tolerance. The egg reaches the top but covers 20 of 100 pixels; the strip spans the
    // width but lies at y 120 to 150, away from both edges. The backdrop at 1 to 99 by 51 to 249
    // passes for both edges. The oversized one covers -30 to 130 by 0 to 300, which its clip cuts
    // down to exactly kArea.
    const Case cases[] = {
        {"an egg at the top edge", 40, 50, 20, 20, 0},
        {"a header bar across the top", 0, 50, 100, 30, 1},
        {"a full-width strip in the middle", 0, 120, 100, 30, 0},
        {"a backdrop a pixel short of every side", 1, 51, 98, 198, 2},
        {"a backdrop half as wide", 0, 50, 50, 200, 0},
        {"a backdrop larger than the area, cut by its clip", -30, 0, 160, 300, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DrawList list;
        addQuad(list, c.x, c.y, c.w, c.h, backdrop.get());
        addBands(list, kArea, kTall);
        EXPECT_EQ(bandItems(list, 1).size(), c.bands);
    }
}

TEST_F(BandFill, APebbleInTheEdgeRowIsSmoothedNotAStripe) {
    // The bottom row: ground with one dark texel in it.
    std::vector<uint8_t> rgba;
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 64; ++x) {
            // One black texel among the 64 of the lower row; the upper row stays plain ground.
            const bool pebble = y == 1 && x == 20;
            rgba.insert(rgba.end(),
                        {static_cast<uint8_t>(pebble ? 0 : 120), static_cast<uint8_t>(pebble ? 0 : 80),
                         static_cast<uint8_t>(pebble ? 0 : 40), 255});
        }
    }
    RefPtr<Texture> ground = Texture::createWithImage(Image::createWithRawData(64, 2, std::move(rgba)));
    DrawList list;
    addQuad(list, 0, 50, 100, 200, ground.get());
    addBands(list, kArea, kTall);
    const auto bands = bandItems(list, 1);
    ASSERT_EQ(bands.size(), 2u);
    for (const Rgba& c : bands[1].colours) {
        // A plain mean of n texels with the pebble among them gives a red of 120 × (n - 1) / n:
        // about 118 for the whole row, 100 for six texels. The lower bound therefore rejects a
        // corner taken from the pebble alone or from a very narrow average.
        EXPECT_GE(c.r, 100) << "a dark corner would draw the pebble as a stripe";
        EXPECT_LE(c.r, 120);
    }
}

TEST_F(BandFill, ATintedFadedSpriteAndAFadeOverTheSceneCarryOn) {
    DrawList list;
    addQuad(list, 0, 50, 100, 200, backdrop.get(), {255, 128, 255, 128});
    // No texture: the vertex colour alone is what has to be continued.
    addQuad(list, 0, 50, 100, 200, nullptr, {0, 0, 0, 100});
    addBands(list, kArea, kTall);
    const auto bands = bandItems(list, 2);
    // Each band: the backdrop, then the fade over it.
    ASSERT_EQ(bands.size(), 4u);
    // Texel times tint over 255, per channel: green 160 × 128 / 255 = 80, alpha 255 × 128 / 255 =
    // 128, while red and blue are multiplied by 255 / 255 and stay.
    for (const Rgba& c : bands[0].colours) EXPECT_EQ(c, (Rgba{100, 80, 240, 128}));
    // The fade must follow the backdrop within each band, as in the scene, or it would be blended
    // underneath. Items 0 and 1 are the upper band, 2 and 3 the lower.
    for (const Rgba& c : bands[1].colours) EXPECT_EQ(c, (Rgba{0, 0, 0, 100}));
    for (const Rgba& c : bands[3].colours) EXPECT_EQ(c, (Rgba{0, 0, 0, 100}));
}

TEST_F(BandFill, AWideFrameContinuesTheSides) {
    // The area covers x 100 to 200 of a frame 300 wide, which leaves a band of 100 on either side
    // and none above or below.
    const PixelRect wide{0, 0, 300, 100}, area{100, 0, 100, 100};
    constexpr Rgba kRock{90, 90, 90, 255}, kVine{40, 120, 40, 255};
    std::vector<uint8_t> rgba;
    // Two texels in a single row: rock at the left edge, vine at the right.
    for (const Rgba& c : {kRock, kVine}) rgba.insert(rgba.end(), {c.r, c.g, c.b, c.a});
    RefPtr<Texture> sides = Texture::createWithImage(Image::createWithRawData(2, 1, std::move(rgba)));
    DrawList list;
    // The clip has to be passed here: the default kArea ends at x = 100, just where this quad
    // begins.
    addQuad(list, 100, 0, 100, 100, sides.get(), {255, 255, 255, 255}, area);
    addBands(list, area, wide);
    const auto bands = bandItems(list, 1, true);
    ASSERT_EQ(bands.size(), 2u);
    EXPECT_EQ(bands[0].rect, (PixelRect{0, 0, 100, 100}));
    EXPECT_EQ(bands[1].rect, (PixelRect{200, 0, 100, 100}));
    EXPECT_FLOAT_EQ(bands[0].minAlong, 0);
    EXPECT_FLOAT_EQ(bands[1].maxAlong, 300);
    for (const Rgba& c : bands[0].colours) EXPECT_EQ(c, kRock);
    for (const Rgba& c : bands[1].colours) EXPECT_EQ(c, kVine);
}

TEST_F(BandFill, ADesignAreaThatFillsTheFrameAddsNothing) {
    DrawList list;
    // Clipped to the whole frame, as the default clip would cut the quad back to kArea.
    addQuad(list, 0, 0, 100, 300, backdrop.get(), {255, 255, 255, 255}, kTall);
    addBands(list, kTall, kTall);
    EXPECT_EQ(list.size(), 1u);
}

}  // namespace
}  // namespace engine
