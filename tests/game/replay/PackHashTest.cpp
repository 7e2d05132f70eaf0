// The pack hash names the art's geometry, so a replay verifies on any build whose pictures have
// the same sizes, whatever format carries them.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "game/replay/PackHash.h"

namespace {

namespace fs = std::filesystem;

// Only the headers: the hash reads no pixel.
std::string pngHeader(uint32_t width, uint32_t height) {
    // The size starts at byte 16, after the 8-byte signature, the chunk length and the chunk name.
    std::string bytes = "\x89PNG\r\n\x1a\n";
    // The explicit length of 8 is needed because the literal begins with zero bytes, where a plain
    // C string would end.
    bytes += std::string("\0\0\0\x0dIHDR", 8);
    for (uint32_t value : {width, height}) {
        // PNG stores numbers high byte first, so 64 becomes 00 00 00 40.
        for (int shift : {24, 16, 8, 0}) bytes += static_cast<char>(value >> shift);
    }
    return bytes + std::string(8, '\0');
}

std::string losslessWebpHeader(uint32_t width, uint32_t height) {
    // Lossless WebP keeps each side minus one in 14 bits, width lowest: 64x48 gives 63 | (47 <<
    // 14) = 770111.
    const uint32_t bits = (width - 1) | ((height - 1) << 14);
    std::string bytes = std::string("RIFF\x20\0\0\0WEBPVP8L\x10\0\0\0\x2f", 21);
    // Low byte first here, the reverse of the PNG header.
    for (int shift : {0, 8, 16, 24}) bytes += static_cast<char>(bits >> shift);
    return bytes + std::string(11, '\0');
}

class PackHashTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes that run side by side out of each other's folder.
        _root = fs::temp_directory_path() / ("pack-hash-" + std::to_string(::getpid()));
        fs::create_directories(_root / "allImages");
        fs::create_directories(_root / "texture");
        write("texture/eggs.plist", "<plist><dict/></plist>");
    }
    void TearDown() override { fs::remove_all(_root); }
    void write(const std::string& name, const std::string& bytes) {
        std::ofstream(_root / name, std::ios::binary) << bytes;
    }
    std::string hashWithEgg(const std::string& eggBytes) {
        // Each call overwrites the same file, so two hashes can differ only through the egg's
        // bytes.
        write("allImages/egg.png", eggBytes);
        return replay::packHash(_root.string());
    }

    fs::path _root;
};

TEST_F(PackHashTest, WebpUnderThePngsNameIsTheSamePackWhenItsSizeIsTheSame) {
    const std::string png = hashWithEgg(pngHeader(64, 48));
    ASSERT_EQ(png.size(), 64u);
    EXPECT_EQ(hashWithEgg(losslessWebpHeader(64, 48)), png);
    EXPECT_NE(hashWithEgg(losslessWebpHeader(64, 47)), png) << "another size is another pack";
    // Swapped sides keep the area, so this shows that width and height count separately.
    EXPECT_NE(hashWithEgg(pngHeader(48, 64)), png);
    EXPECT_NE(hashWithEgg("not a picture"), png) << "anything else counts whole";
}

}  // namespace
