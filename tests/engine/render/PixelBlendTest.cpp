// Blending a row of premultiplied pixels at once gives what blending them one by one gives.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

#include "engine/render/PixelBlend.h"

namespace engine {
namespace {

// Packs alpha into the top byte, then red, green and blue, each colour already scaled by alpha.
// Half-transparent red (128, 255, 0, 0) becomes 0x80800000.
uint32_t premultiplied(uint32_t a, uint32_t r, uint32_t g, uint32_t b) {
    return a << 24 | mul255(r, a) << 16 | mul255(g, a) << 8 | mul255(b, a);
}

// The target keeps the share that the source's alpha leaves over. For half-transparent red on blue
// that is 127 of 255: blue falls to 0x7F, red is 0x80, and alpha is 128 + 127 = 255.
TEST(PixelBlend, OverKnownPixels) {
    struct Case {
        uint32_t src, dst, expected;
    } cases[] = {
        {0xFF102030u, 0xFFFFFFFFu, 0xFF102030u},  // opaque covers
        {0x00000000u, 0xFF405060u, 0xFF405060u},  // clear keeps
        {premultiplied(128, 255, 0, 0), 0xFF0000FFu, 0xFF80007Fu},
        {premultiplied(1, 255, 255, 255), 0xFF000000u, 0xFF010101u},
        {premultiplied(254, 0, 0, 0), 0xFFFFFFFFu, 0xFF010101u},
    };
    for (const Case& c : cases) EXPECT_EQ(blendOver(c.src, c.dst), c.expected) << std::hex << c.src << " over " << c.dst;
}

TEST(PixelBlend, RowAgreesWithPixelsAtEveryLengthAndOffset) {
    // The fixed seed makes a failure repeatable.
    std::mt19937 random(7);
    auto byte = [&] { return static_cast<uint32_t>(random() & 0xFF); };
    // A quarter of the pixels are clear, a quarter opaque and the rest random, so the extremes
    // turn up beside partly transparent neighbours.
    auto sourcePixel = [&] {
        switch (random() % 4) {
            case 0: return 0u;
            case 1: return premultiplied(255, byte(), byte(), byte());
            default: return premultiplied(byte(), byte(), byte(), byte());
        }
    };
    // Starts at 0, where nothing may be written.
    for (int count = 0; count <= 19; ++count) {
        for (int offset = 0; offset < 3; ++offset) {  // unaligned starts too
            std::vector<uint32_t> src(static_cast<size_t>(count + offset)), frame(src.size());
            for (uint32_t& p : src) p = sourcePixel();
            for (uint32_t& p : frame) p = 0xFF000000u | byte() << 16 | byte() << 8 | byte();
            std::vector<uint32_t> expected = frame;
            // Pixels before `offset` keep their old value, and the whole row is compared, so a
            // write ahead of the start is caught too.
            for (int i = offset; i < count + offset; ++i) expected[i] = blendOver(src[i], frame[i]);
            blendRowOver(frame.data() + offset, src.data() + offset, count);
            EXPECT_EQ(frame, expected) << count << " pixels from " << offset;
        }
    }
}

}  // namespace
}  // namespace engine
