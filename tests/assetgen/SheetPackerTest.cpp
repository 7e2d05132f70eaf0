// The packer keeps frames apart and inside, in the order given, and its plist reads back.

#include "SheetPacker.h"
#include "ResourceFiles.h"

#include <gtest/gtest.h>

using assetgen::FrameSize;
using assetgen::packFrames;

namespace {

// Frames are matched to the input by index, so the packer must return them in input order. The
// size check is an ASSERT because the loop indexes both lists. It returns from this helper alone,
// so the calling test carries on with its next case.
void expectSoundLayout(const std::vector<FrameSize>& input, int padding) {
    auto layout = packFrames(input, padding);
    ASSERT_EQ(layout.frames.size(), input.size());
    for (size_t i = 0; i < input.size(); ++i) {
        const auto& f = layout.frames[i];
        EXPECT_EQ(f.name, input[i].name);
        EXPECT_EQ(f.width, input[i].width);
        EXPECT_EQ(f.height, input[i].height);
        EXPECT_GE(f.x, padding);
        EXPECT_GE(f.y, padding);
        // The margin also counts on the far side: a frame 60 wide at x = 2 with padding 2 needs a
        // sheet at least 64 wide.
        EXPECT_LE(f.x + f.width + padding, layout.width) << f.name;
        EXPECT_LE(f.y + f.height + padding, layout.height) << f.name;
        for (size_t j = 0; j < i; ++j) {
            const auto& g = layout.frames[j];
            // One axis with a full padding between the two rectangles is enough. With padding 2, a
            // frame at x = 2 and 60 wide lets its right-hand neighbour start at 64 but not at 63.
            // Taking j below i tests each pair once.
            bool apart = f.x + f.width + padding <= g.x || g.x + g.width + padding <= f.x ||
                         f.y + f.height + padding <= g.y || g.y + g.height + padding <= f.y;
            EXPECT_TRUE(apart) << f.name << " touches " << g.name;
        }
    }
}

}  // namespace

TEST(SheetPacker, KeepsFramesApartAndInside) {
    struct Case {
        const char* what;
        std::vector<FrameSize> frames;
    };
    // The forty equal frames share the name "e", which works here because the layout is compared
    // by position and not by name.
    const Case cases[] = {
        {"one frame", {{"a", 60, 64}}},
        {"many equal", std::vector<FrameSize>(40, FrameSize{"e", 60, 64})},
        {"mixed sizes", {{"big", 200, 200}, {"tall", 20, 300}, {"tiny", 1, 1}, {"wide", 500, 10}, {"mid", 64, 64}}},
        {"wider than usual", {{"banner", 3000, 40}, {"dot", 8, 8}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        expectSoundLayout(c.frames, 2);
        expectSoundLayout(c.frames, 5);
    }
}

TEST(SheetPacker, PlistReadsBackEveryFrame) {
    auto layout = packFrames({{"egg1.png", 60, 64}, {"light.png", 40, 40}, {"dynomit1_1.png", 22, 34}});
    assetgen_test::Sheet sheet;
    std::string error;
    ASSERT_TRUE(assetgen_test::parseSheet(assetgen::sheetPlist(layout, "eggs.png"), sheet, &error)) << error;
    EXPECT_EQ(sheet.textureFileName, "eggs.png");
    EXPECT_EQ(sheet.width, layout.width);
    EXPECT_EQ(sheet.height, layout.height);
    ASSERT_EQ(sheet.order.size(), 3u);
    // Names must be unique in this test, since the sheet that was read keeps its frames in a map.
    // A name lost on the way makes at() throw, which fails the test.
    for (const auto& f : layout.frames) {
        const auto& read = sheet.frames.at(f.name);
        EXPECT_EQ(read.x, f.x);
        EXPECT_EQ(read.y, f.y);
        EXPECT_EQ(read.width, f.width);
        EXPECT_EQ(read.height, f.height);
    }
}
