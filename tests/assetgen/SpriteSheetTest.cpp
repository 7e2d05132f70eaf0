// The written sheets follow the format the engine reads, and their frames are sound.

#include "ResourceFiles.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace fs = std::filesystem;
using namespace assetgen_test;

namespace {

// True when at least gap pixels lie between the frames along either axis. With a gap of 2, a frame
// covering rows 10 to 19 allows the next one to start at row 22.
bool apart(const SheetFrame& a, const SheetFrame& b, int gap) {
    return a.x + a.width + gap <= b.x || b.x + b.width + gap <= a.x || a.y + a.height + gap <= b.y ||
           b.y + b.height + gap <= a.y;
}

// Looks at the alpha byte and stops at the first pixel above 16 of 255, so a faint haze alone
// counts as blank. The frame must lie inside the image, because Pixels::at does no bounds check.
bool hasVisiblePixel(const Pixels& p, const SheetFrame& f) {
    for (int y = f.y; y < f.y + f.height; ++y)
        for (int x = f.x; x < f.x + f.width; ++x)
            if (p.at(x, y)[3] > 16) return true;
    return false;
}

}  // namespace

// The parameter is a sheet's base name without extension, from which both tests build the plist
// path.
class WrittenSheet : public ::testing::TestWithParam<std::string> {};

TEST_P(WrittenSheet, ParsesAndDescribesItsTexture) {
    const fs::path plist = fs::path(resourcesDir()) / "texture" / (GetParam() + ".plist");
    Sheet sheet;
    std::string error;
    ASSERT_TRUE(loadSheet(plist.string(), sheet, &error)) << error;
    EXPECT_EQ(sheet.format, 2);
    EXPECT_EQ(sheet.textureFileName, GetParam() + ".png");
    // The texture is looked up beside the plist under the name the plist itself gives, so a wrong
    // reference shows up here as well.
    auto size = pngSize((plist.parent_path() / sheet.textureFileName).string());
    ASSERT_TRUE(size) << "texture missing beside " << plist;
    EXPECT_EQ(size->width, sheet.width);
    EXPECT_EQ(size->height, sheet.height);
    EXPECT_FALSE(sheet.frames.empty());
}

TEST_P(WrittenSheet, FramesLieInsideUntrimmedUnrotatedAndApart) {
    const fs::path plist = fs::path(resourcesDir()) / "texture" / (GetParam() + ".plist");
    Sheet sheet;
    ASSERT_TRUE(loadSheet(plist.string(), sheet, nullptr));
    auto pixels = loadPng((plist.parent_path() / sheet.textureFileName).string());
    ASSERT_TRUE(pixels);
    for (const std::string& name : sheet.order) {
        const SheetFrame& f = sheet.frames.at(name);
        EXPECT_GE(f.x, 0) << name;
        EXPECT_GE(f.y, 0) << name;
        EXPECT_LE(f.x + f.width, sheet.width) << name;
        EXPECT_LE(f.y + f.height, sheet.height) << name;
        EXPECT_FALSE(f.rotated) << name;
        EXPECT_EQ(f.offsetX, 0.0f) << name;
        EXPECT_EQ(f.offsetY, 0.0f) << name;
        // Untrimmed means the source size equals the frame size, the offset is zero and the colour
        // rectangle covers the whole frame. A 60x64 frame must therefore report 60x64 three times.
        EXPECT_EQ(f.sourceWidth, f.width) << name;
        EXPECT_EQ(f.sourceHeight, f.height) << name;
        EXPECT_EQ(f.colorX, 0) << name;
        EXPECT_EQ(f.colorY, 0) << name;
        EXPECT_EQ(f.colorWidth, f.width) << name;
        EXPECT_EQ(f.colorHeight, f.height) << name;
        EXPECT_TRUE(hasVisiblePixel(*pixels, f)) << name << " is blank in the texture";
    }
    // Starting j after i compares each pair once and never a frame with itself. Three frames give
    // three comparisons.
    for (size_t i = 0; i < sheet.order.size(); ++i)
        for (size_t j = i + 1; j < sheet.order.size(); ++j)
            EXPECT_TRUE(apart(sheet.frames.at(sheet.order[i]), sheet.frames.at(sheet.order[j]), 2))
                << sheet.order[i] << " and " << sheet.order[j] << " are closer than 2 px";
}

// A sheet is tested only if its name stands here. Each of the six names runs through both tests,
// which makes twelve runs.
INSTANTIATE_TEST_SUITE_P(AllSheets, WrittenSheet,
                         ::testing::Values("eggs", "fires", "fire_bombs", "broken_pieces", "birds", "character1_s"));
