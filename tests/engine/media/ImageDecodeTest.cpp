// Pictures from files and memory through SDL_image, bad pictures, and screenshots as PNG.
#include <SDL2/SDL_image.h>
#include <webp/encode.h>

#include <fstream>

#include "MediaTestSupport.h"
#include "engine/platform/PngWriter.h"
#include "engine/platform/sdl/SdlHandles.h"
#include "engine/resource/FileUtils.h"
#include "engine/resource/TextureCache.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"

namespace engine::testing {
namespace {

// Reads the file byte for byte, whitespace and line ends included. A file that cannot be opened
// gives an empty string, not an error.
std::string readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Makes the scratch directory the sole search path, so a bare name such as "two.png" finds the
// file the test has just written. The previous paths are put back afterwards because FileUtils is
// shared with other tests.
class ImageDecodeTest : public MediaTest {
protected:
    void SetUp() override {
        MediaTest::SetUp();
        _savedPaths = FileUtils::shared().getSearchPaths();
        FileUtils::shared().setSearchPaths({_dir.path()});
    }
    void TearDown() override {
        // The cache is shared too and outlives the fixture, so what one test loaded is dropped
        // before the next begins.
        TextureCache::shared().removeAllTextures();
        FileUtils::shared().setSearchPaths(_savedPaths);
        MediaTest::TearDown();
    }
    // A 60 × 64 picture: left half red, right half translucent green.
    static Image* twoTone() {
        std::vector<uint8_t> rgba;
        for (int y = 0; y < 64; ++y) {
            for (int x = 0; x < 60; ++x) {
                if (x < 30) {
                    rgba.insert(rgba.end(), {255, 0, 0, 255});
                } else {
                    rgba.insert(rgba.end(), {0, 255, 0, 128});
                }
            }
        }
        return Image::createWithRawData(60, 64, std::move(rgba));
    }
    void writeJpeg(const std::string& name) {
        const Image* image = twoTone();
        // The surface borrows the image's pixels instead of copying them, so the image must
        // outlive it. 240 is the row length in bytes, 60 pixels × 4.
        sdl::SurfacePtr surface(SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(image->data()), 60, 64, 32, 240,
                                                                   SDL_PIXELFORMAT_RGBA32));
        // A failed ASSERT here leaves only this helper; the calling test goes on and then fails
        // when it reads the file.
        ASSERT_EQ(IMG_SaveJPG(surface.get(), _dir.file(name).c_str(), 95), 0) << IMG_GetError();
    }

    ScratchDir _dir;
    std::vector<std::string> _savedPaths;
};

TEST_F(ImageDecodeTest, PngAndJpegDecodeFromFilesAndMemory) {
    ASSERT_TRUE(savePng(*twoTone(), _dir.file("two.png")));
    writeJpeg("two.jpg");
    for (const char* name : {"two.png", "two.jpg"}) {
        // JPEG loses detail, so its red may be off by up to 12 while PNG must match exactly. Pixel
        // (10, 10) is well away from the colour border at x = 30, where JPEG would smear the two
        // halves together.
        const bool lossless = std::string(name).ends_with(".png");
        const std::string bytes = readBytes(_dir.file(name));
        Image* fromFile = Image::createWithImageFile(name);
        Image* fromMemory = Image::createWithImageData(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
        for (Image* image : {fromFile, fromMemory}) {
            ASSERT_NE(image, nullptr) << name;
            EXPECT_EQ(image->width(), 60);
            EXPECT_EQ(image->height(), 64);
            EXPECT_TRUE(near(image->pixelAt(10, 10), RED, lossless ? 0 : 12)) << name;
            // JPEG stores no alpha, so the translucent half can be compared only for PNG.
            if (lossless) {
                EXPECT_EQ(image->pixelAt(50, 10), Color4B(0, 255, 0, 128));
            }
        }
    }
}

// Lossless WebP as the browser edition's resource tool writes it (-exact): the colour under a
// transparent pixel is kept, since blending and scaling can show it.
std::string losslessWebp(const Image& image) {
    // Returns the encoded bytes, or an empty string when setup, import or encoding fails; callers
    // must check for that.
    WebPConfig config;
    WebPPicture picture;
    if (!WebPConfigInit(&config) || !WebPPictureInit(&picture)) return {};
    config.lossless = 1;
    config.exact = 1;
    // Must be set before the import: it makes the picture hold ARGB. Otherwise the import converts
    // to YUV, which already loses colour.
    picture.use_argb = 1;
    picture.width = image.width();
    picture.height = image.height();
    WebPMemoryWriter writer;
    WebPMemoryWriterInit(&writer);
    // The encoder hands its output to this callback piece by piece, and the callback appends it to
    // the writer found in custom_ptr.
    picture.writer = WebPMemoryWrite;
    picture.custom_ptr = &writer;
    const bool encoded =
        WebPPictureImportRGBA(&picture, image.data(), image.width() * 4) && WebPEncode(&config, &picture);
    // The bytes are copied out here because clearing the writer below frees its buffer. Both
    // clean-up calls run whether or not the encoding worked.
    std::string bytes = encoded ? std::string(reinterpret_cast<const char*>(writer.mem), writer.size) : "";
    WebPPictureFree(&picture);
    WebPMemoryWriterClear(&writer);
    return bytes;
}

TEST_F(ImageDecodeTest, LosslessWebpRoundTripsExactlyWhateverTheFileIsCalled) {
    // Transparent pixels of three colours, half-transparent, nearly transparent and opaque ones.
    const std::vector<uint8_t> pixels = {
        200, 10, 30, 0,   0,  255, 0,  128, 255, 255, 255, 255, 1,  2,   3,  1,
        0,   0,  0,  0,   90, 60,  30, 200, 0,   0,   255, 0,   17, 34,  51, 127,
        255, 0,  0,  255, 0,  0,   0,  255, 250, 250, 0,   64,  12, 200, 99, 0,
    };
    const Image* original = Image::createWithRawData(4, 3, std::vector<uint8_t>(pixels));
    const std::string webp = losslessWebp(*original);
    ASSERT_FALSE(webp.empty());
    // The temporary stream closes at the end of this statement, so the file is complete before it
    // is read. WebP bytes under a .png name mean the format has to be found from the content.
    std::ofstream(_dir.file("egg.png"), std::ios::binary) << webp;  // the sheets keep their names
    Image* fromFile = Image::createWithImageFile("egg.png");
    Image* fromMemory =
        Image::createWithImageData(reinterpret_cast<const uint8_t*>(webp.data()), webp.size());
    for (Image* image : {fromFile, fromMemory}) {
        ASSERT_NE(image, nullptr);
        ASSERT_EQ(image->width(), 4);
        ASSERT_EQ(image->height(), 3);
        // Compares all 48 bytes, so the colour of a fully transparent pixel such as 200, 10, 30, 0
        // has to survive as well.
        EXPECT_EQ(std::vector<uint8_t>(image->data(), image->data() + image->dataSize()), pixels);
    }
    LogLines log;
    // The RIFF header still states the full length, so with four bytes gone the data is shorter
    // than it declares and must give no image.
    const std::string cut = webp.substr(0, webp.size() - 4);
    EXPECT_EQ(Image::createWithImageData(reinterpret_cast<const uint8_t*>(cut.data()), cut.size()), nullptr);
}

TEST_F(ImageDecodeTest, PictureFileDrawsAtContentScale) {
    ASSERT_TRUE(savePng(*twoTone(), _dir.file("egg.png")));
    Scene* scene = Scene::create();
    director().runWithScene(scene);
    Sprite* sprite = Sprite::create("egg.png");
    ASSERT_NE(sprite, nullptr);
    // 60 × 64 pixels at two pixels a unit make 30 × 32 units. Centred on x = 100 the sprite covers
    // 85 to 115, so the samples at 90 and 110 fall in the red and the green half.
    EXPECT_EQ(sprite->getContentSize(), Size(30, 32));
    sprite->setPosition(100, 100);
    scene->addChild(sprite);
    Image* frame = renderFrame();
    EXPECT_TRUE(near(at(frame, {90, 100}), RED));
    EXPECT_TRUE(near(at(frame, {110, 100}), {0, 128, 0, 255}));  // half-transparent green on black
}

TEST_F(ImageDecodeTest, MissingOrBrokenPictureGivesNoSpriteAndOneLogLine) {
    // The PNG signature is intact but no valid chunk follows, so the failure comes after the
    // format has been recognised.
    std::ofstream(_dir.file("broken.png"), std::ios::binary) << "\x89PNG\r\n\x1a\n not really";
    std::ofstream(_dir.file("empty.jpg"), std::ios::binary) << "";
    for (const char* name : {"absent.png", "broken.png", "empty.jpg"}) {
        // A fresh log for each name keeps the counts below from including lines of the previous
        // picture.
        LogLines log;
        EXPECT_EQ(Sprite::create(name), nullptr) << name;
        EXPECT_GE(log.countContaining(name), 1u) << name;
        EXPECT_LE(log.lines.size(), 2u) << name;  // the cache's line and at most the decoder's
    }
    const uint8_t garbage[] = {1, 2, 3, 4, 5};
    EXPECT_EQ(Image::createWithImageData(garbage, sizeof garbage), nullptr);
}

// A few bytes that declare a huge picture made the decoder allocate all of it (1.6 GB for
// 20000 x 20000) before finding the data missing.
TEST_F(ImageDecodeTest, PictureDeclaringMoreThanTheLimitsIsRefusedBeforeDecoding) {
    ASSERT_TRUE(savePng(*twoTone(), _dir.file("two.png")));
    const std::string png = readBytes(_dir.file("two.png"));
    // The cases sit on either side of two limits. A side of 16385 is refused even when the other
    // is 1, and 4097 × 4096 = 16781312 pixels is refused while 4096 × 4096 = 16777216 is let
    // through.
    const struct {
        uint32_t width, height;
        bool refused;
    } cases[] = {
        {20000, 20000, true}, {16385, 1, true}, {1, 16385, true}, {4097, 4096, true}, {4096, 4096, false},
    };
    for (const auto& c : cases) {
        std::string declared = png;  // IHDR's width and height; its checksum no longer matches
        for (int i = 0; i < 4; ++i) {
            // Width starts at byte 16, after the 8-byte signature and the chunk's 4-byte length
            // and 4-byte type; height follows at 20. Both are big-endian: 20000 is 0x4E20, written
            // as 00 00 4E 20.
            declared[16 + i] = static_cast<char>(c.width >> (24 - 8 * i));
            declared[20 + i] = static_cast<char>(c.height >> (24 - 8 * i));
        }
        LogLines log;
        // Null is expected even for the size within the limits, since the altered header no longer
        // fits the data. Only the log message tells a refusal by size from a failed decode.
        EXPECT_EQ(Image::createWithImageData(reinterpret_cast<const uint8_t*>(declared.data()), declared.size()),
                  nullptr);
        EXPECT_EQ(log.countContaining("larger than the decoder takes"), c.refused ? 1u : 0u)
            << c.width << " x " << c.height;
    }
}

// SDL_image knows many formats and sniffed them all on downloaded bytes, even when told the
// type; its SVG reader leaked on bytes with "<svg" in them.
TEST_F(ImageDecodeTest, OnlyPngJpegAndWebpAreDecoded) {
    const Image* image = twoTone();
    sdl::SurfacePtr surface(SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(image->data()), 60, 64, 32, 240,
                                                               SDL_PIXELFORMAT_RGBA32));
    ASSERT_EQ(SDL_SaveBMP(surface.get(), _dir.file("two.bmp").c_str()), 0) << SDL_GetError();
    const std::string bmp = readBytes(_dir.file("two.bmp"));
    // The BMP is well formed, so null here means the format was turned down, not that the data was
    // bad.
    EXPECT_EQ(Image::createWithImageData(reinterpret_cast<const uint8_t*>(bmp.data()), bmp.size()), nullptr);
    const uint8_t leaked[] = {0x47, 0xf3, 0x89, 0xb6, 0x3c, 0x73, 0x76, 0x67, 0xad, 0xff, 0xfe, 0xac, 0x20,
                              0x00, 0x00, 0xe3, 0x00, 0x46, 0x70, 0x31, 0x00, 0x00, 0x0c, 0xad, 0xff};
    EXPECT_EQ(Image::createWithImageData(leaked, sizeof leaked), nullptr);
    // A broken JPEG start with an SVG document after it: SDL_image on its own reads the SVG; the
    // decoder hands the bytes to the JPEG reader alone, which refuses them.
    const std::string jpegThenSvg = std::string("\xFF\xD8\xFF\xCA\x03\x03\x03\x03") +
                                    "<svg xmlns='http://www.w3.org/2000/svg' width='4' height='4'>"
                                    "<rect width='4' height='4' fill='red'/></svg>";
    // A control for the check below: if SDL_image stopped reading these bytes as SVG, a null from
    // the decoder would prove nothing. The final 1 makes SDL_image close the stream.
    sdl::SurfacePtr sniffed(IMG_Load_RW(SDL_RWFromConstMem(jpegThenSvg.data(), static_cast<int>(jpegThenSvg.size())), 1));
    EXPECT_NE(sniffed, nullptr) << "the fixture no longer shows the sniffing";
    EXPECT_EQ(Image::createWithImageData(reinterpret_cast<const uint8_t*>(jpegThenSvg.data()), jpegThenSvg.size()),
              nullptr);
}

TEST_F(ImageDecodeTest, ScreenshotIsThePngOfTheWholeFrame) {
    Scene* scene = Scene::create();
    director().runWithScene(scene);
    Sprite* sprite = Sprite::createWithTexture(solidTexture(40, 40, GREEN));
    // 40 pixels are 20 units, so the sprite covers x 0 to 20 and y 460 to 480. Image rows count
    // from the top, which puts pixel (5, 5) inside it and (45, 45) just outside.
    sprite->setPosition(10, 470);  // the design's top-left corner: frame pixels 0..40
    scene->addChild(sprite);
    const std::string path = _dir.file("shot.png");
    // The request only takes effect when a frame is drawn, so the result is read after runFrames.
    backend().requestCapture(path);
    runFrames(1);
    ASSERT_TRUE(backend().wasLastCaptureSaved());
    Image* shot = Image::createWithImageFile(path);
    ASSERT_NE(shot, nullptr);
    EXPECT_EQ(shot->width(), 640);
    EXPECT_EQ(shot->height(), 960);
    EXPECT_TRUE(near(shot->pixelAt(5, 5), GREEN));
    EXPECT_TRUE(near(shot->pixelAt(45, 45), BLACK));
    EXPECT_EQ(shot->pixelAt(300, 300), backend().getLastCapture()->pixelAt(300, 300));

    LogLines log;
    // The capture before this one succeeded, so a false flag also shows that it is updated for
    // each capture and does not keep the old result.
    backend().requestCapture("/nonexistent-dir/shot.png");
    runFrames(1);
    EXPECT_FALSE(backend().wasLastCaptureSaved());
    EXPECT_EQ(log.countContaining("/nonexistent-dir/shot.png"), 1u);
}

}  // namespace
}  // namespace engine::testing
