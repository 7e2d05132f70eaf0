/*
 * Checks pictures stored scrambled with a repeating XOR key, from the raw bytes up to sprites and
 * sprite sheets. Since XOR undoes itself, the same routine scrambles and restores, and the tests
 * use it to prepare their own files. Resources are read from one temporary folder and output is
 * written to another. A fake decoder reads the picture size from plain text, so no real image data
 * is needed. Search paths, decoder and caches belong to the whole process, so the fixture puts
 * them back afterwards.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "engine/core/AutoreleasePool.h"
#include "engine/platform/ImageDecoder.h"
#include "engine/render/Image.h"
#include "engine/render/Texture.h"
#include "engine/resource/FileUtils.h"
#include "engine/resource/SpriteFrameCache.h"
#include "engine/resource/TextureCache.h"
#include "engine/scene/Sprite.h"
#include "game/app/GameUtils.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<unsigned char>;

// Pictures are "WxH" texts for this decoder.
bool fakeDecoder(const uint8_t* data, size_t size, int& width, int& height, std::vector<uint8_t>& rgba) {
    // The data has no closing zero, so it is copied into a string before sscanf reads it.
    const std::string text(reinterpret_cast<const char*>(data), size);
    if (std::sscanf(text.c_str(), "%dx%d", &width, &height) != 2) return false;
    // Four bytes per pixel: "8x6" gives 192 bytes, each of value 200.
    rgba.assign(static_cast<size_t>(width) * static_cast<size_t>(height) * 4, 200);
    return true;
}

// A sheet with a single frame of 4 by 4 that starts at the origin, so it fits exactly in the "4x4"
// picture it is paired with.
const char* const SHEET = R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict>
 <key>frames</key><dict>
   <key>secret1.png</key><dict>
     <key>frame</key><string>{{0,0},{4,4}}</string>
     <key>offset</key><string>{0,0}</string>
     <key>rotated</key><false/>
     <key>sourceColorRect</key><string>{{0,0},{4,4}}</string>
     <key>sourceSize</key><string>{4,4}</string>
   </dict>
 </dict>
 <key>metadata</key><dict><key>format</key><integer>2</integer></dict>
</dict></plist>)";

// Reads from res/ and writes to out/, both in a fresh temporary folder.
class ScrambledPictures : public testing::Test {
protected:
    void SetUp() override {
        // The process id and test name keep tests that run at the same time out of each other's
        // folders.
        root = fs::temp_directory_path() / ("ovivolley-pictures-" + std::to_string(::getpid()) + "-" +
                                            testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what an aborted run may have left under the same name. Only res/ is made
        // afterwards; the fixture does not create out/ itself.
        fs::remove_all(root);
        fs::create_directories(root / "res");
        savedPaths = files().getSearchPaths();
        savedWritable = files().getWritablePath();
        files().setSearchPaths({(root / "res").string()});
        files().setWritablePath((root / "out").string());
        // The "pictures" here are small texts only this decoder reads; a real one may be installed
        // by a test that ran before in this process.
        hadDecoder = engine::Image::hasDecoder();
        engine::Image::setDecoder(fakeDecoder);
    }
    void TearDown() override {
        // Cached frames and textures go first, then the pool releases the objects the test left to
        // it, all before the decoder and the paths change back.
        engine::SpriteFrameCache::shared().removeAllSpriteFrames();
        engine::TextureCache::shared().removeAllTextures();
        engine::AutoreleasePool::shared().drain();
        // The previous decoder cannot be read back, only whether there was one, so the fake is
        // cleared and the platform decoder is installed again if needed.
        engine::Image::setDecoder({});
        if (hadDecoder) engine::installImageDecoder();
        files().setSearchPaths(savedPaths);
        files().setWritablePath(savedWritable);
        fs::remove_all(root);
    }

    static engine::FileUtils& files() { return engine::FileUtils::shared(); }
    void writeResource(const std::string& name, const Bytes& bytes) {
        std::ofstream(root / "res" / name, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    // Applying the key to plain bytes gives the scrambled form, so the loaders get back the plain
    // text when they apply it again.
    void writeScrambled(const std::string& name, const std::string& plain) {
        Bytes bytes(plain.begin(), plain.end());
        GameUtils::applyPictureKey(bytes, GameUtils::pictureKeyText().c_str());
        writeResource(name, bytes);
    }
    // A missing file gives an empty result, not an error, so callers compare the size or the
    // content.
    Bytes readOutput(const std::string& name) {
        std::ifstream in(root / "out" / name, std::ios::binary);
        return Bytes(std::istreambuf_iterator<char>(in), {});
    }

    fs::path root;
    std::vector<std::string> savedPaths;
    std::string savedWritable;
    bool hadDecoder = false;
};

TEST_F(ScrambledPictures, TheKeyIsBothPartsAndRepeats) {
    EXPECT_EQ(GameUtils::pictureKeyText(), std::string(GameUtils::ENCRYPT_KEY_1) + GameUtils::ENCRYPT_KEY_2);
    EXPECT_EQ(GameUtils::pictureKeyText().size(), 19u);
    // XOR with zero gives the key itself, so five zero bytes show the two-letter key starting over
    // after each pair.
    Bytes bytes(5, 0);
    GameUtils::applyPictureKey(bytes, "ab");
    EXPECT_EQ(bytes, (Bytes{'a', 'b', 'a', 'b', 'a'}));
    GameUtils::applyPictureKey(bytes, "");  // no key: nothing to apply, and no division by zero
    GameUtils::applyPictureKey(bytes, nullptr);
    EXPECT_EQ(bytes, (Bytes{'a', 'b', 'a', 'b', 'a'}));
}

TEST_F(ScrambledPictures, ScramblingTwiceRestoresTheFile) {
    Bytes original;
    // Seven is odd, so the products run through all 256 byte values before they repeat; 1000 bytes
    // cover the full range several times.
    for (int i = 0; i < 1000; ++i) original.push_back(static_cast<unsigned char>(i * 7));
    writeResource("pic.png", original);
    const std::string key = GameUtils::pictureKeyText();

    ASSERT_TRUE(GameUtils::encryptImageFile("pic.png", key.c_str()));
    const Bytes scrambled = readOutput("pic.png");
    ASSERT_EQ(scrambled.size(), original.size());
    EXPECT_NE(scrambled, original);
    // The key has 19 characters, so byte 20 uses index 20 % 19 = 1, its second character.
    EXPECT_EQ(scrambled[20] ^ original[20], static_cast<unsigned char>(key[20 % 19]));

    unsigned long size = 99;
    // Reading now has to find the scrambled copy; with the old path the unscrambled file in res/
    // would be opened instead.
    files().setSearchPaths({(root / "out").string()});
    EXPECT_EQ(GameUtils::decryptImageFile("pic.png", key.c_str(), &size), original);
    EXPECT_EQ(size, original.size());

    ASSERT_TRUE(GameUtils::encryptImageFile("pic.png", key.c_str()));  // reads and replaces out/pic.png
    EXPECT_EQ(readOutput("pic.png"), original);
}

TEST_F(ScrambledPictures, MissingFilesGiveNothing) {
    // Starts at a wrong value to show that a failed read sets the size to 0 and does not leave it
    // alone.
    unsigned long size = 99;
    EXPECT_TRUE(GameUtils::decryptImageFile("none.png", "k", &size).empty());
    EXPECT_EQ(size, 0u);
    EXPECT_FALSE(GameUtils::encryptImageFile("none.png", "k"));
    EXPECT_EQ(GameUtils::getEncryptedImageFromFile("none.png", "k"), nullptr);
    EXPECT_EQ(GameUtils::getSPriteFromEncryptedFile("none.png"), nullptr);
    EXPECT_EQ(GameUtils::loadEncryptedFrameFile("none"), nullptr);
    // A null name counts as a missing file, and the size argument may be left out.
    EXPECT_EQ(GameUtils::decryptImageFile(nullptr, "k").size(), 0u);
}

TEST_F(ScrambledPictures, ScrambledPicturesLoadIntoTheCaches) {
    writeScrambled("lock.png", "8x6");
    engine::Image* image =
        GameUtils::getEncryptedImageFromFile("lock.png", GameUtils::pictureKeyText().c_str());
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->width(), 8);
    // With another key the bytes no longer read as a size, so the decoder refuses them. It also
    // shows that the image decoded a moment ago under this name is not handed out again.
    EXPECT_EQ(GameUtils::getEncryptedImageFromFile("lock.png", "wrong key"), nullptr);

    engine::Sprite* sprite = GameUtils::getSPriteFromEncryptedFile("lock.png");
    ASSERT_NE(sprite, nullptr);
    // A single picture is cached under its full file name, whereas the sheet below is cached under
    // its name without an extension.
    EXPECT_EQ(sprite->getTexture(), engine::TextureCache::shared().getTextureForKey("lock.png"));

    writeScrambled("secrets.png", "4x4");
    // Only the picture of a sheet is scrambled; its frame list is stored as plain text beside it
    // under the same base name.
    writeResource("secrets.plist", Bytes(SHEET, SHEET + std::strlen(SHEET)));
    engine::Texture* sheet = GameUtils::loadEncryptedFrameFile("secrets");
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(engine::TextureCache::shared().getTextureForKey("secrets"), sheet);
    EXPECT_NE(engine::SpriteFrameCache::shared().getSpriteFrameByName("secret1.png"), nullptr);
}

}  // namespace
