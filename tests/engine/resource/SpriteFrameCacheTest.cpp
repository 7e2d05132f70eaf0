/*
 * Checks how a sheet in plist form becomes named frames, how its texture is found, which sheets
 * are refused and how frames are dropped again. A sheet comes in either as text with a ready
 * texture, or as a file whose texture is loaded through the shared TextureCache and a fake
 * decoder. The scale factor is 2 throughout, so a mix-up of pixels and units changes the numbers.
 */
#include <gtest/gtest.h>

#include "ResourceTestSupport.h"
#include "engine/core/AutoreleasePool.h"
#include "engine/core/Frame.h"
#include "engine/resource/FileUtils.h"
#include "engine/resource/SpriteFrameCache.h"
#include "engine/resource/TextureCache.h"

namespace engine {
namespace {

// One upright frame of 32 by 32 and one rotated frame of 20 by 30 cut from a 32 by 32 original.
// Both fit a picture of 64 by 32, but not one of 16 by 16, which the test of bad sheets relies on.
const char* const SHEET = R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict>
 <key>frames</key><dict>
   <key>egg1.png</key><dict>
     <key>frame</key><string>{{0,0},{32,32}}</string>
     <key>offset</key><string>{0,0}</string>
     <key>rotated</key><false/>
     <key>sourceColorRect</key><string>{{0,0},{32,32}}</string>
     <key>sourceSize</key><string>{32,32}</string>
   </dict>
   <key>egg2.png</key><dict>
     <key>frame</key><string>{{32,0},{20,30}}</string>
     <key>offset</key><string>{2,-4}</string>
     <key>rotated</key><true/>
     <key>sourceColorRect</key><string>{{8,4},{20,30}}</string>
     <key>sourceSize</key><string>{32,32}</string>
   </dict>
 </dict>
 <key>metadata</key><dict><key>format</key><integer>2</integer><key>textureFileName</key><string>eggs.png</string><key>size</key><string>{64,32}</string></dict>
</dict></plist>)";

// 1x1 pixel pictures: the decoder reads "WxH" and paints them grey.
bool fakeDecoder(const uint8_t* data, size_t size, int& width, int& height, std::vector<uint8_t>& rgba) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    if (std::sscanf(text.c_str(), "%dx%d", &width, &height) != 2) return false;
    // Four bytes per pixel, so "64x32" gives 8192 bytes; the alpha byte is 128 too.
    rgba.assign(static_cast<size_t>(width * height * 4), 128);
    return true;
}

class SpriteFrameCacheTest : public ::testing::Test {
  protected:
    void SetUp() override {
        _savedPaths = FileUtils::shared().getSearchPaths();
        FileUtils::shared().setSearchPaths({dir.path()});
        setContentScaleFactor(2);
        // As large as the sheet says its picture is. The RefPtr member keeps the texture alive
        // when a test drains the pool.
        texture = Texture::createWithImage(
            Image::createWithRawData(64, 32, std::vector<uint8_t>(64 * 32 * 4, 255)));
    }
    void TearDown() override {
        cache.removeAllSpriteFrames();
        // The shared cache outlives the fixture. A texture left in it could answer for a file of
        // the same name in a later test.
        TextureCache::shared().removeAllTextures();
        FileUtils::shared().setSearchPaths(_savedPaths);
        Image::setDecoder({});
        setContentScaleFactor(_savedScale);
        AutoreleasePool::shared().drain();
    }

    test::TempDir dir;
    test::LogCapture logs;
    SpriteFrameCache cache;
    RefPtr<Texture> texture;

  private:
    std::vector<std::string> _savedPaths;
    float _savedScale = contentScaleFactor();
};

TEST_F(SpriteFrameCacheTest, FramesByNameWithRectsInUnits) {
    // The streamed line is looked up only if the load fails, when the log is expected to hold the
    // reason.
    ASSERT_TRUE(cache.addSpriteFramesWithData(SHEET, texture.get(), "eggs.plist")) << logs.lines.at(0);
    EXPECT_TRUE(cache.isSpriteFramesWithFileLoaded("eggs.plist"));

    SpriteFrame* upright = cache.getSpriteFrameByName("egg1.png");
    ASSERT_TRUE(upright);
    EXPECT_EQ(upright->getTexture(), texture.get());
    // 32 pixels at two pixels per unit are 16 units.
    EXPECT_EQ(upright->getRect(), Rect(0, 0, 16, 16));
    EXPECT_FALSE(upright->isRotated());

    SpriteFrame* rotated = cache.getSpriteFrameByName("egg2.png");
    ASSERT_TRUE(rotated);
    EXPECT_TRUE(rotated->isRotated());
    EXPECT_EQ(rotated->getRectInPixels(), Rect(32, 0, 20, 30));
    // {{32,0},{20,30}} halved gives (16, 0, 10, 15). Width and height stay as the plist has them;
    // they are not swapped for a rotated frame.
    EXPECT_EQ(rotated->getRect(), Rect(16, 0, 10, 15));
    EXPECT_EQ(rotated->getOffsetInPixels(), Vec2(2, -4));
    EXPECT_EQ(rotated->getOffset(), Vec2(1, -2));
    // Taken from sourceSize, 32 by 32 pixels, and not from the smaller cut-out frame.
    EXPECT_EQ(rotated->getOriginalSize(), Size(16, 16));

    // An unknown name gives nullptr and, as the next line shows, no log line.
    EXPECT_EQ(cache.getSpriteFrameByName("egg3.png"), nullptr);
    EXPECT_TRUE(logs.lines.empty());
}

TEST_F(SpriteFrameCacheTest, LoadsTheSheetFileAndItsTextureBesideIt) {
    Image::setDecoder(fakeDecoder);
    dir.write("sheets/eggs.plist", SHEET);
    dir.write("sheets/eggs.png", "64x32");
    ASSERT_TRUE(cache.addSpriteFramesWithFile("sheets/eggs.plist")) << logs.lines.at(0);
    SpriteFrame* frame = cache.getSpriteFrameByName("egg1.png");
    ASSERT_TRUE(frame);
    // The sheet names its picture "eggs.png", and the folder of the plist is put in front of it to
    // form the key.
    EXPECT_EQ(frame->getTexture(), TextureCache::shared().getTextureForKey("sheets/eggs.png"));

    // A second load is a no-op: the very same frame objects stay.
    std::filesystem::remove(dir.file("sheets/eggs.plist"));
    // The plist is gone by now, so success means that it was not read again.
    EXPECT_TRUE(cache.addSpriteFramesWithFile("sheets/eggs.plist"));
    EXPECT_EQ(cache.getSpriteFrameByName("egg1.png"), frame);
}

TEST_F(SpriteFrameCacheTest, FallsBackToThePlistNameWithPng) {
    Image::setDecoder(fakeDecoder);
    dir.write("renamed.plist", SHEET);  // names eggs.png, which does not exist
    dir.write("renamed.png", "64x32");
    // The picture named in the sheet is missing, so the plist's own name with .png is tried next.
    ASSERT_TRUE(cache.addSpriteFramesWithFile("renamed.plist")) << logs.lines.at(0);
    EXPECT_EQ(cache.getSpriteFrameByName("egg2.png")->getTexture()->getKey(), "renamed.png");
}

TEST_F(SpriteFrameCacheTest, BadSheetsFailWithOneLineNamingTheFile) {
    Image::setDecoder(fakeDecoder);
    dir.write("broken.plist", "<plist><dict><key>frames</key>");
    // Has neither eggs.png nor notexture.png beside it, so both ways to find a picture fail.
    dir.write("notexture.plist", SHEET);
    dir.write("small.plist", SHEET);
    // Found through the fallback name, but egg1.png alone needs 32 by 32 pixels.
    dir.write("small.png", "16x16");  // the sheet's frames do not fit
    struct Case {
        const char* file;
        const char* reason;
    };
    // The cases fail at successive stages: finding the file, parsing it, finding the picture, and
    // fitting the frames into it.
    for (const Case& c : {Case{"absent.plist", "not found"}, Case{"broken.plist", "XML"},
                          Case{"notexture.plist", "eggs.png"}, Case{"small.plist", "outside"}}) {
        SCOPED_TRACE(c.file);
        logs.lines.clear();
        EXPECT_FALSE(cache.addSpriteFramesWithFile(c.file));
        // One line per failure, even for notexture.plist, where two picture names have been tried.
        ASSERT_EQ(logs.lines.size(), 1u);
        EXPECT_NE(logs.lines[0].find(c.file), std::string::npos) << logs.lines[0];
        EXPECT_NE(logs.lines[0].find(c.reason), std::string::npos) << logs.lines[0];
        EXPECT_FALSE(cache.isSpriteFramesWithFileLoaded(c.file));
    }
    // A refused sheet leaves none of its frames behind. In small.plist the bad rects show up only
    // after the texture was loaded.
    EXPECT_EQ(cache.size(), 0u);
    EXPECT_FALSE(cache.addSpriteFramesWithData(SHEET, nullptr, "null texture"));
}

TEST_F(SpriteFrameCacheTest, RemovalByFileNameAndUse) {
    ASSERT_TRUE(cache.addSpriteFramesWithData(SHEET, texture.get(), "eggs.plist"));
    // The rect is given in pixels: 8 by 8 comes back unchanged as the size in pixels below,
    // although the factor is 2.
    SpriteFrame* single = SpriteFrame::create(texture.get(), Rect(0, 0, 8, 8));
    cache.addSpriteFrame(single, "single");
    // Lets go of the pool's references, so that the cache alone holds the frames. A reference
    // still pending in the pool would make them count as used.
    AutoreleasePool::shared().drain();
    EXPECT_EQ(cache.getSpriteFrameByName("single")->getOriginalSizeInPixels(), Size(8, 8));

    // This second reference is what saves egg1.png from the removal below.
    RefPtr<SpriteFrame> used = cache.getSpriteFrameByName("egg1.png");
    cache.removeUnusedSpriteFrames();
    EXPECT_EQ(cache.getSpriteFrameByName("egg1.png"), used.get());
    EXPECT_EQ(cache.getSpriteFrameByName("egg2.png"), nullptr);
    EXPECT_EQ(cache.getSpriteFrameByName("single"), nullptr);
    // A sheet that lost frames can be loaded again to get them back.
    EXPECT_FALSE(cache.isSpriteFramesWithFileLoaded("eggs.plist"));
    // egg2.png is missing, so the sheet has to be processed again. Had it still counted as loaded,
    // this call would do nothing and the frame would stay lost.
    ASSERT_TRUE(cache.addSpriteFramesWithData(SHEET, texture.get(), "eggs.plist"));
    EXPECT_TRUE(cache.getSpriteFrameByName("egg2.png"));

    // A frame that did not come from the sheet, so removal by file name must spare it.
    cache.addSpriteFrame(SpriteFrame::create(texture.get(), Rect(0, 0, 4, 4)), "other");
    cache.removeSpriteFramesFromFile("eggs.plist");
    // Both eggs are gone and "other" is left; "single" was already dropped as unused.
    EXPECT_EQ(cache.size(), 1u);
    EXPECT_TRUE(cache.getSpriteFrameByName("other"));
    cache.removeSpriteFrameByName("other");
    EXPECT_EQ(cache.size(), 0u);
    // `used` is now the only holder of its frame, since the cache has let go of it.
    EXPECT_EQ(used->getTexture(), texture.get());  // a held frame keeps its texture
}

}  // namespace
}  // namespace engine
