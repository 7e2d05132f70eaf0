/*
 * Follows a picture from raw pixels or a file through Image into Texture and TextureCache. Picture
 * files hold just a size such as "4x2", which a fake decoder turns into red pixels, so no real
 * codec is needed. Search paths, decoder and scale factor are global; the fixture resets them
 * after a test and then drains the autorelease pool, which holds the objects the factories return.
 */
#include <gtest/gtest.h>

#include "ResourceTestSupport.h"
#include "engine/core/AutoreleasePool.h"
#include "engine/core/Frame.h"
#include "engine/render/Image.h"
#include "engine/render/Texture.h"
#include "engine/resource/FileUtils.h"
#include "engine/resource/TextureCache.h"

namespace engine {
namespace {

// Four bytes per pixel with no padding between rows: 3 by 2 gives 24 bytes, the length
// createWithRawData expects for that size.
std::vector<uint8_t> solidPixels(int width, int height, Color4B color) {
    std::vector<uint8_t> rgba;
    for (int i = 0; i < width * height; ++i) rgba.insert(rgba.end(), {color.r, color.g, color.b, color.a});
    return rgba;
}

// Stands in for the media layer's codec: "WxH" followed by nothing, decoded as opaque red.
bool fakeDecoder(const uint8_t* data, size_t size, int& width, int& height, std::vector<uint8_t>& rgba) {
    // The copy gives sscanf the terminating NUL that a pointer and a length do not promise.
    const std::string text(reinterpret_cast<const char*>(data), size);
    if (std::sscanf(text.c_str(), "%dx%d", &width, &height) != 2) return false;
    rgba = solidPixels(width, height, {255, 0, 0, 255});
    return true;
}

class ImageTextureTest : public ::testing::Test {
  protected:
    void SetUp() override {
        _savedPaths = FileUtils::shared().getSearchPaths();
        FileUtils::shared().setSearchPaths({dir.path()});
    }
    void TearDown() override {
        Image::setDecoder({});
        FileUtils::shared().setSearchPaths(_savedPaths);
        setContentScaleFactor(_savedScale);
        AutoreleasePool::shared().drain();
    }

    test::TempDir dir;
    test::LogCapture logs;

  private:
    std::vector<std::string> _savedPaths;
    // Read when the fixture is constructed, before a test body can change the factor.
    float _savedScale = contentScaleFactor();
};

TEST_F(ImageTextureTest, RawPixelsAreReadTopLeftFirst) {
    std::vector<uint8_t> rgba = solidPixels(3, 2, Color4B::WHITE);
    // (1 * 3 + 2) * 4 = 20, the red byte of the last of six pixels. A flipped row order or swapped
    // axes would not find the 7 at (2, 1).
    rgba[(1 * 3 + 2) * 4 + 0] = 7;  // x=2, y=1: bottom-right
    Image* image = Image::createWithRawData(3, 2, rgba);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->pixelAt(2, 1), Color4B(7, 255, 255, 255));
    EXPECT_EQ(image->pixelAt(0, 0), Color4B::WHITE);
    // Outside the picture the answer is transparent black. Without a bounds check, x=3 in row 0
    // would run on into the white first pixel of row 1.
    EXPECT_EQ(image->pixelAt(3, 0), Color4B(0, 0, 0, 0));
    EXPECT_EQ(image->pixelAt(-1, 0), Color4B(0, 0, 0, 0));
}

TEST_F(ImageTextureTest, InconsistentRawDataIsRefused) {
    // 2 by 2 needs 16 bytes and gets 8.
    EXPECT_EQ(Image::createWithRawData(2, 2, solidPixels(2, 1, Color4B::WHITE)), nullptr);
    EXPECT_EQ(Image::createWithRawData(0, 0, {}), nullptr);
    // -2 times -2 is 4, which matches the 16 bytes passed in, so the signs themselves have to be
    // checked.
    EXPECT_EQ(Image::createWithRawData(-2, -2, solidPixels(2, 2, Color4B::WHITE)), nullptr);
    // The true size is 2^42 bytes. In 32-bit arithmetic that wraps to 0 and would match the empty
    // buffer.
    EXPECT_EQ(Image::createWithRawData(1 << 20, 1 << 20, {}), nullptr);
    EXPECT_EQ(logs.lines.size(), 4u);
}

TEST_F(ImageTextureTest, DecodingGoesThroughTheInstalledDecoder) {
    dir.write("pic.png", "4x2");
    dir.write("junk.png", "junk");
    // No decoder is installed yet, so even a file that exists gives nullptr, and the log names
    // that cause.
    EXPECT_EQ(Image::createWithImageFile("pic.png"), nullptr);
    EXPECT_TRUE(logs.contains("no picture decoder")) << logs.lines.at(0);

    Image::setDecoder(fakeDecoder);
    Image* image = Image::createWithImageFile("pic.png");
    ASSERT_TRUE(image);
    EXPECT_EQ(image->width(), 4);
    EXPECT_EQ(image->pixelAt(3, 1), Color4B(255, 0, 0, 255));
    // Here the decoder itself returns false; for absent.png there is nothing to decode. The log
    // names the file in both cases.
    EXPECT_EQ(Image::createWithImageFile("junk.png"), nullptr);
    EXPECT_TRUE(logs.contains("junk.png"));
    EXPECT_EQ(Image::createWithImageFile("absent.png"), nullptr);
    EXPECT_TRUE(logs.contains("absent.png"));

    // A decoder that lies about its output must not leave a bad image behind.
    Image::setDecoder([](const uint8_t*, size_t, int& w, int& h, std::vector<uint8_t>& rgba) {
        // 8 by 8 pixels need 256 bytes, but 3 are delivered along with a claim of success.
        w = h = 8;
        rgba.resize(3);
        return true;
    });
    EXPECT_EQ(Image::createWithImageFile("pic.png"), nullptr);
}

TEST_F(ImageTextureTest, TextureSizeInUnitsFollowsTheScaleFactor) {
    // Two pixels per unit, so 6 by 4 pixels become 3 by 2 units.
    setContentScaleFactor(2);
    Texture* texture =
        Texture::createWithImage(Image::createWithRawData(6, 4, solidPixels(6, 4, Color4B::BLACK)));
    ASSERT_TRUE(texture);
    EXPECT_EQ(texture->getPixelsWide(), 6);
    EXPECT_EQ(texture->getContentSizeInPixels(), Size(6, 4));
    EXPECT_EQ(texture->getContentSize(), Size(3, 2));
    EXPECT_EQ(texture->getImage()->pixelAt(0, 0), Color4B::BLACK);
    EXPECT_EQ(Texture::createWithImage(nullptr), nullptr);

    bool freed = false;
    // The deleter records the moment the last reference to the handle goes away.
    texture->setBackendHandle(std::shared_ptr<void>(new int(5), [&freed](void* p) {
        delete static_cast<int*>(p);
        freed = true;
    }));
    EXPECT_EQ(*static_cast<int*>(texture->getBackendHandle()), 5);
    // Nothing else retains the texture, so draining the pool destroys it and `texture` must not be
    // used afterwards.
    AutoreleasePool::shared().drain();
    EXPECT_TRUE(freed);  // the upload dies with its texture
}

TEST_F(ImageTextureTest, CacheDecodesOnceAndLogsAMissingNameOnce) {
    Image::setDecoder(fakeDecoder);
    dir.write("a.png", "2x2");
    TextureCache cache;
    Texture* texture = cache.addImage("a.png");
    ASSERT_TRUE(texture);
    EXPECT_EQ(texture->getKey(), "a.png");
    EXPECT_EQ(cache.addImage("a.png"), texture);
    EXPECT_EQ(cache.getTextureForKey("a.png"), texture);

    EXPECT_EQ(cache.addImage("gone.png"), nullptr);
    // The second miss adds no line, yet a miss is not final: once the file exists, the same name
    // loads.
    EXPECT_EQ(cache.addImage("gone.png"), nullptr);
    EXPECT_EQ(logs.lines, std::vector<std::string>{"missing picture: gone.png"});
    dir.write("gone.png", "1x1");  // appears later, e.g. downloaded
    EXPECT_TRUE(cache.addImage("gone.png"));
}

TEST_F(ImageTextureTest, CacheRemovalKeepsTexturesOthersHold) {
    TextureCache cache;
    Image* image = Image::createWithRawData(1, 1, solidPixels(1, 1, Color4B::WHITE));
    RefPtr<Texture> held = cache.addImage(image, "held");
    Texture* loose = cache.addImage(image, "loose");
    ASSERT_TRUE(held && loose);
    // The key is taken, so the cached texture comes back and the black image is not used.
    EXPECT_EQ(cache.addImage(Image::createWithRawData(1, 1, solidPixels(1, 1, Color4B::BLACK)), "held"),
              held.get());

    // "loose" is referenced by the cache alone and goes; `held` is a reference from outside and
    // keeps its entry.
    cache.removeUnusedTextures();
    EXPECT_EQ(cache.getTextureForKey("loose"), nullptr);
    EXPECT_EQ(cache.getTextureForKey("held"), held.get());

    cache.removeTexture(held.get());
    EXPECT_EQ(cache.getTextureForKey("held"), nullptr);
    EXPECT_EQ(held->getReferenceCount(), 1u);  // still alive for its holder
    cache.addImage(image, "x");
    cache.removeTextureForKey("x");
    cache.addImage(image, "y");
    cache.removeAllTextures();
    EXPECT_EQ(cache.size(), 0u);
}

}  // namespace
}  // namespace engine
