// Which parts of the screen a frame draws again, from two frames' draw lists.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/AutoreleasePool.h"
#include "engine/render/FrameDamage.h"
#include "engine/render/Image.h"

namespace engine {
namespace {

const PixelRect kScreen{0, 0, 480, 640};

// An upright quad as the renderer makes them: bottom-left, bottom-right, top-left, top-right.
void addQuad(DrawList& list, float x, float y, float w, float h, Texture* texture = nullptr, uint8_t alpha = 255,
             const PixelRect& clip = kScreen) {
    // y grows downwards, so the bottom edge lies at y + h, and the last two values put the top of
    // the texture at 0.
    const PixelVertex v[4] = {{x, y + h, 255, 255, 255, alpha, 0, 1},
                              {x + w, y + h, 255, 255, 255, alpha, 1, 1},
                              {x, y, 255, 255, 255, alpha, 0, 0},
                              {x + w, y, 255, 255, 255, alpha, 1, 0}};
    // Two triangles that share the diagonal from the bottom-right corner (1) to the top-left one
    // (2).
    const uint16_t indices[6] = {0, 1, 2, 2, 1, 3};
    list.add(texture, clip, v, indices);
}

// Adds up the overlap with each damage rectangle. Overlapping rectangles would count twice, so an
// exact match also shows that they are disjoint inside `r`. Only `rects` is looked at; a full
// redraw has to be checked through `full`.
int64_t covered(const Damage& damage, const PixelRect& r) {
    int64_t area = 0;
    for (const PixelRect& d : damage.rects) area += d.intersection(r).area();
    return area;
}

// Pictures made here are autoreleased: the pool is drained after each test.
class FrameDamage : public ::testing::Test {
protected:
    void TearDown() override { AutoreleasePool::shared().drain(); }
};

// The two lists are filled separately, so they can only be found equal by what they hold.
TEST_F(FrameDamage, AnUnchangedFrameDamagesNothing) {
    DrawList shown, next;
    for (DrawList* list : {&shown, &next}) {
        addQuad(*list, 0, 0, 480, 640);
        addQuad(*list, 100, 100, 40, 40, nullptr, 128);
    }
    EXPECT_TRUE(findDamage(shown, next, kScreen).isNone());
}

TEST_F(FrameDamage, AMovedPictureDamagesWhereItWasAndWhereItIsAndNothingElse) {
    DrawList shown, next;
    addQuad(shown, 0, 0, 480, 640);
    addQuad(next, 0, 0, 480, 640);
    addQuad(shown, 100, 100, 40, 40);
    addQuad(next, 300, 500, 40, 40);
    addQuad(shown, 400, 20, 10, 10);  // unchanged, drawn after the moved one
    addQuad(next, 400, 20, 10, 10);
    const Damage damage = findDamage(shown, next, kScreen);
    ASSERT_FALSE(damage.full);
    EXPECT_EQ(covered(damage, {100, 100, 40, 40}), 40 * 40);
    EXPECT_EQ(covered(damage, {300, 500, 40, 40}), 40 * 40);
    EXPECT_EQ(covered(damage, {400, 20, 10, 10}), 0);
    // Two far apart pieces: the background between them is left alone.
    EXPECT_EQ(covered(damage, {200, 250, 40, 40}), 0);
    // Allows each 40-pixel square less than a 2-pixel margin on every side: 2 * 44 * 44 is 3872,
    // against 3200 for the bare squares.
    EXPECT_LT(damage.area(kScreen), 2 * 44 * 44);
}

TEST_F(FrameDamage, ChangesThatLeaveTheItemsAloneStillDamage) {
    RefPtr<Texture> texture = Texture::createWithImage(Image::createWithRawData(1, 1, {255, 0, 0, 255}));
    struct Case {
        const char* name;
        // A plain function pointer, so the lambdas cannot capture and are handed the texture as an
        // argument.
        void (*change)(DrawList& next, Texture* texture);
    };
    const Case cases[] = {
        {"faded", [](DrawList& next, Texture*) { addQuad(next, 100, 100, 40, 40, nullptr, 100); }},
        {"textured", [](DrawList& next, Texture* t) { addQuad(next, 100, 100, 40, 40, t); }},
        {"clipped", [](DrawList& next, Texture*) { addQuad(next, 100, 100, 40, 40, nullptr, 255, {0, 0, 120, 640}); }},
        {"gone", [](DrawList&, Texture*) {}},
    };
    for (const Case& c : cases) {
        DrawList shown, next;
        addQuad(shown, 100, 100, 40, 40);
        c.change(next, texture.get());
        const Damage damage = findDamage(shown, next, kScreen);
        // The whole quad is expected each time, even for the clip that ends at x = 120 and hides
        // only its right half.
        EXPECT_EQ(covered(damage, {100, 100, 40, 40}), 40 * 40) << c.name;
    }
    // The same texture with new pixels draws something else.
    DrawList shown, next;
    // The order is the point: `shown` records the texture before its pixels change and `next`
    // after. Both hold the same texture object, so comparing pointers alone would find no
    // difference.
    addQuad(shown, 10, 10, 20, 20, texture.get());
    ASSERT_TRUE(texture->initWithImage(Image::createWithRawData(1, 1, {0, 255, 0, 255})));
    addQuad(next, 10, 10, 20, 20, texture.get());
    EXPECT_EQ(covered(findDamage(shown, next, kScreen), {10, 10, 20, 20}), 20 * 20);
}

// Both lists hold the same two quads, so a comparison that ignores order would see no change. The
// quads span x 100 to 140 and 120 to 160, which leaves a strip 20 wide and 40 high where the order
// shows.
TEST_F(FrameDamage, TwoOverlappingPicturesThatSwapTheirOrderDamageWhereTheyOverlap) {
    DrawList shown, next;
    addQuad(shown, 100, 100, 40, 40, nullptr, 255);
    addQuad(shown, 120, 100, 40, 40, nullptr, 128);
    addQuad(next, 120, 100, 40, 40, nullptr, 128);
    addQuad(next, 100, 100, 40, 40, nullptr, 255);
    EXPECT_EQ(covered(findDamage(shown, next, kScreen), {120, 100, 20, 40}), 20 * 40);
}

// What counts is the whole pixel a corner lands on, not the distance moved. 100.2 and 100.3 both
// land on 100, while 100.6 lands on 101 and so causes damage, although it is only 0.4 away from
// the first position.
TEST_F(FrameDamage, PicturesDriftingByLessThanHalfAPixelStayWhereTheyAre) {
    DrawList shown, next;
    addQuad(shown, 100.2f, 100.4f, 40, 40);
    addQuad(next, 100.3f, 100.45f, 40, 40);
    EXPECT_TRUE(findDamage(shown, next, kScreen).isNone());
    DrawList crossed;
    addQuad(crossed, 100.6f, 100.4f, 40, 40);
    EXPECT_FALSE(findDamage(shown, crossed, kScreen).isNone());
}

TEST_F(FrameDamage, OnlyUprightQuadsAreMovedOntoWholePixels) {
    PixelVertex upright[4] = {{1.4f, 9.6f, 0, 0, 0, 0, 0, 0}, {8.5f, 9.6f, 0, 0, 0, 0, 0, 0},
                              {1.4f, 2.2f, 0, 0, 0, 0, 0, 0}, {8.5f, 2.2f, 0, 0, 0, 0, 0, 0}};
    snapAxisAlignedQuads(upright);
    EXPECT_EQ(upright[0].x, 1);
    EXPECT_EQ(upright[0].y, 10);
    // 8.5 is expected to become 8, whereas std::round would give 9, so the rounding function
    // cannot be swapped freely.
    EXPECT_EQ(upright[3].x, 8);
    EXPECT_EQ(upright[3].y, 2);
    // The lower corners differ in y (9.6 and 9.1) and the left ones in x (1.4 and 1.9), so this is
    // no upright quad. Its corners must stay exactly as they were, since rounding them one by one
    // would bend the shape.
    PixelVertex turned[4] = {{1.4f, 9.6f, 0, 0, 0, 0, 0, 0}, {8.5f, 9.1f, 0, 0, 0, 0, 0, 0},
                             {1.9f, 2.2f, 0, 0, 0, 0, 0, 0}, {8.5f, 2.2f, 0, 0, 0, 0, 0, 0}};
    snapAxisAlignedQuads(turned);
    EXPECT_EQ(turned[0].x, 1.4f);
    EXPECT_EQ(turned[1].y, 9.1f);
}

TEST(DamageRegion, CloseRectanglesMergeFarOnesStayApartAndMostOfTheScreenIsAFullRedraw) {
    DamageRegion region(kScreen);
    region.add({10, 10, 20, 20});
    region.add({32, 10, 20, 20});  // a 2-pixel gap: one pass
    region.add({300, 400, 20, 20});
    // take() also empties the region: the steps below reuse the same object and rely on starting
    // from nothing.
    Damage damage = region.take();
    ASSERT_EQ(damage.rects.size(), 2u);
    // The order of the rectangles is left open, so either may be the merged one. It spans x 10 to
    // 52, hence a width of 42.
    EXPECT_TRUE(damage.rects[0].contains({10, 10, 42, 20}) || damage.rects[1].contains({10, 10, 42, 20}));

    // A slanting line of dots is not merged into the box around it.
    for (int i = 0; i < 10; ++i) region.add({10 * i, 12 * i, 8, 8});
    damage = region.take();
    // The ten dots cover 640 pixels and the bound allows twice that. The box around them would be
    // 98 by 116, or 11368.
    EXPECT_LT(damage.area(kScreen), 10 * 64 * 2);

    // 480 * 400 is 62.5 % of the screen, enough to give up on single rectangles.
    region.add({0, 0, 480, 400});
    EXPECT_TRUE(region.take().full);
    // Off screen parts count for nothing.
    region.add({-100, -100, 50, 50});
    EXPECT_TRUE(region.take().isNone());
}

}  // namespace
}  // namespace engine
