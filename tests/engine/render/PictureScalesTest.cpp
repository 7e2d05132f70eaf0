// Which prepared copy of a picture software drawing reads, and when another scale is prepared.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/render/Image.h"
#include "engine/render/PictureScales.h"

namespace engine {
namespace {

// Copies are made from a small blank picture; only their scale matters here.
struct Fixture {
    PictureScales scales;
    int prepared = 0;
    // Captures `this`, so a Fixture must stay where it was built and not be copied or moved.
    PictureScales::Prepare prepare = [this](float scale) {
        ++prepared;
        auto picture = std::make_unique<SoftPicture>();
        *picture = withScale(scale);
        return picture;
    };
    static SoftPicture withScale(float scale);

    // The main copy goes through the same counting function, so the count is set back to 0;
    // afterwards `prepared` counts only copies made while drawing.
    Fixture() { scales.setMain(prepare(0.75f)), prepared = 0; }
    // A 60x64 part of the picture drawn at `scale` (and `wide` wide, if given).
    PictureScales::Choice draw(float scale, uint64_t frame, float wide = 0) {
        // At 0.75 the part measures 45 by 48. Passing 46 as the width changes only the horizontal
        // scale, to about 0.767, which stands for a size rounded to whole pixels.
        return scales.forDrawn({60, 64, wide > 0 ? wide : 60 * scale, 64 * scale}, frame, prepare);
    }
};

SoftPicture Fixture::withScale(float scale) {
    Image image;
    EXPECT_TRUE(image.initWithRawData(8, 8, std::vector<uint8_t>(8 * 8 * 4, 255)));
    return SoftPicture::fromImage(image, scale);
}

TEST(PictureScales, DrawnAsPreparedOrAPixelOffReadsTheMainCopy) {
    Fixture f;
    f.scales.markMainUsed(1);
    for (uint64_t frame = 2; frame < 10; ++frame) {
        EXPECT_EQ(f.draw(0.75f, frame).picture, f.scales.main());
        EXPECT_EQ(f.draw(0.75f, frame, 46).picture, f.scales.main());  // 45 wide, rounded up
    }
    EXPECT_EQ(f.prepared, 0);
}

TEST(PictureScales, AScaleDrawnOverAFewFramesIsPreparedBesideAMainCopyInUse) {
    Fixture f;
    f.draw(0.75f, 1);  // the first drawing fits the main copy
    const SoftPicture* main = f.scales.main();
    // Runs one frame short of settling; the draw after the loop is the one that completes the
    // count.
    for (uint64_t frame = 2; frame < 2 + PictureScales::FRAMES_TO_SETTLE - 1; ++frame) {
        // Marking the main copy as used in each frame keeps it from being replaced, so the new
        // scale is prepared beside it.
        f.scales.markMainUsed(frame);
        EXPECT_EQ(f.draw(0.667f, frame).picture, main) << "not settled yet";
    }
    const auto settled = f.draw(0.667f, 1 + PictureScales::FRAMES_TO_SETTLE);
    EXPECT_TRUE(settled.prepared);
    EXPECT_FALSE(settled.mainReplaced);
    EXPECT_FLOAT_EQ(settled.picture->scale(), 0.667f);
    EXPECT_EQ(f.scales.main(), main);
    EXPECT_EQ(f.draw(0.667f, 10).picture, settled.picture);
    EXPECT_EQ(f.prepared, 1);
}

// The very first drawing is prepared at once, without settling. The main copy is never marked as
// used here, so when 0.667 settles it takes the main copy's place, which makes two preparations in
// all.
TEST(PictureScales, AMainCopyNotDrawnAsItIsGivesWayToTheSettledScale) {
    Fixture f;
    f.draw(0.5f, 1);  // first drawing: prepared beside the main copy
    ASSERT_EQ(f.prepared, 1);
    for (uint64_t frame = 2; frame <= 1 + PictureScales::FRAMES_TO_SETTLE; ++frame) f.draw(0.667f, frame);
    EXPECT_FLOAT_EQ(f.scales.main()->scale(), 0.667f);
    EXPECT_EQ(f.prepared, 2);
}

TEST(PictureScales, ScalesThatKeepChangingAreInterpolated) {
    Fixture f;
    f.draw(0.75f, 1);
    for (uint64_t frame = 2; frame < 40; ++frame) {
        // Goes from 0.24 to 0.98 in steps of 0.02, so no scale stays long enough to settle.
        const auto choice = f.draw(0.2f + 0.02f * static_cast<float>(frame), frame);  // growing in
        EXPECT_EQ(choice.picture, f.scales.main());
    }
    EXPECT_EQ(f.prepared, 0);
}

// 45 / 60 is 0.75 but 60 / 64 is 0.9375, so no single scale fits. Even the first frame prepares
// nothing, unlike a first drawing at an even scale.
TEST(PictureScales, APartStretchedUnevenlyIsNeverPrepared) {
    Fixture f;
    for (uint64_t frame = 1; frame < 10; ++frame) {
        const auto choice = f.scales.forDrawn({60, 64, 45, 60}, frame, f.prepare);  // 0.75 across, 0.94 down
        EXPECT_EQ(choice.picture, f.scales.main());
    }
    EXPECT_EQ(f.prepared, 0);
}

TEST(PictureScales, VotesFarApartDoNotSettleAndOthersStayBounded) {
    Fixture f;
    f.draw(0.75f, 1);
    uint64_t frame = 2;
    // Each draw comes VOTE_WINDOW + 1 frames after the one before, so the votes never add up,
    // however many there are.
    for (int i = 0; i < 5; ++i, frame += PictureScales::VOTE_WINDOW + 1) f.draw(0.6f, frame);
    EXPECT_EQ(f.prepared, 0);
    for (float scale : {0.3f, 0.4f, 0.5f, 0.6f, 0.7f}) {
        // Keeps the main copy in use, so that the settled scales pile up beside it and run into
        // the limit.
        f.scales.markMainUsed(frame);
        for (int k = 0; k < PictureScales::FRAMES_TO_SETTLE; ++k) f.draw(scale, frame++);
    }
    EXPECT_EQ(f.prepared, 5);
    // Five copies were prepared but only this many are kept, so older ones have to make room.
    EXPECT_EQ(f.scales.otherCount(), PictureScales::MAX_OTHER_SCALES);
}

}  // namespace
}  // namespace engine
