// The size a picture declares, read before the decoder allocates anything.
#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

#include "engine/platform/ImageDecoderHeader.h"

namespace engine {
namespace {

using Bytes = std::vector<uint8_t>;

// Builds PNG, JPEG and WebP headers byte by byte and checks what readPictureHeader makes of them:
// a format and a size for whole headers, nothing for foreign or shortened ones. The builders stop
// at the size or just after it, so none of these is a complete picture. The first test runs
// well-formed headers through a table; the second cuts the same builders' output, changes single
// bytes or feeds in bad segments. jpeg() takes whatever goes before its frame header, so both
// tests can put obstacles in the reader's way.
const Bytes PNG_START = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R'};

Bytes png(uint32_t width, uint32_t height) {
    Bytes bytes = PNG_START;
    // PNG stores both numbers with the highest byte first, hence the shifts from 24 down: 20000 is
    // 0x4E20 and goes out as 00 00 4E 20.
    for (uint32_t value : {width, height}) {
        for (int shift : {24, 16, 8, 0}) bytes.push_back(static_cast<uint8_t>(value >> shift));
    }
    return bytes;
}

// The length 6 counts its own two bytes and the four letters, so skipping by it lands exactly on
// the next marker.
const Bytes APP0 = {0xFF, 0xE0, 0x00, 0x06, 'J', 'F', 'I', 'F'};
const Bytes HUFFMAN = {0xFF, 0xC4, 0x00, 0x05, 0x00, 0x01, 0x02};  // C4 is in the frame range but no frame
// JPEG lets extra 0xFF bytes stand before a marker; with the frame header's own 0xFF these make a
// run of three before 0xC0.
const Bytes FILL = {0xFF, 0xFF};
// The length 2 means an empty but well-formed segment, so only the marker itself can be the reason
// to refuse it.
const Bytes SCAN = {0xFF, 0xDA, 0x00, 0x02};

Bytes joined(std::initializer_list<Bytes> parts) {
    Bytes bytes;
    for (const Bytes& part : parts) bytes.insert(bytes.end(), part.begin(), part.end());
    return bytes;
}

// SOI, then the given segments, then a baseline frame header of 64 x 48.
Bytes jpeg(const Bytes& before) {
    Bytes bytes = {0xFF, 0xD8};
    bytes.insert(bytes.end(), before.begin(), before.end());
    // Height comes before width: 0x0030 is 48, then 0x0040 is 64. The length 0x11 promises more
    // than the bytes that follow, so the reader must not ask for the whole segment.
    bytes.insert(bytes.end(), {0xFF, 0xC0, 0x00, 0x11, 0x08, 0x00, 0x30, 0x00, 0x40, 0x03});
    return bytes;
}

// "RIFF", a size the reader does not need, "WEBP", then the first chunk's tag, size and payload.
Bytes webp(const char* tag, const Bytes& payload) {
    Bytes bytes = {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'E', 'B', 'P'};
    for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<uint8_t>(tag[i]));
    // The size is little-endian with only its lowest byte filled, so a payload must stay under 256
    // bytes.
    return joined({bytes, {static_cast<uint8_t>(payload.size()), 0, 0, 0}, payload});
}

// Lossless: the signature byte, then width - 1 and height - 1 in 14 bits each, lowest bits first.
Bytes webpLossless(uint32_t width, uint32_t height) {
    // For 640 x 9 this is 639 | 8 << 14 = 0x2027F, stored as 7F 02 02 00. A side must lie between
    // 1 and 16384, or its bits run into the neighbouring field.
    const uint32_t bits = (width - 1) | ((height - 1) << 14);
    return webp("VP8L", {0x2f, static_cast<uint8_t>(bits), static_cast<uint8_t>(bits >> 8),
                         static_cast<uint8_t>(bits >> 16), static_cast<uint8_t>(bits >> 24)});
}

// Extended: flags, three reserved bytes, then the canvas's width - 1 and height - 1 in 24 bits.
const Bytes WEBP_EXTENDED = webp("VP8X", {0x10, 0, 0, 0, 0x1f, 0x4e, 0x00, 0xff, 0xff, 0xff});
// Lossy key frame: frame tag, start code, then 14-bit width and height (two scale bits above).
const Bytes WEBP_LOSSY = webp("VP8 ", {0x30, 0x01, 0x00, 0x9d, 0x01, 0x2a, 0x40, 0xc1, 0x30, 0x00});

TEST(ImageDecoderHeader, ReadsTheDeclaredSizeOfPngJpegAndWebp) {
    struct Case {
        const char* what;
        Bytes bytes;
        PictureFormat format;
        uint32_t width, height;
    };
    // The extended canvas stores 0x4E1F = 19999 for a width of 20000, and 0xFFFFFF for a height of
    // 1 << 24, which no longer fits in 24 bits. The lossy width field is 0xC140: without its two
    // top bits 0x0140 is left, which is 320.
    const Case cases[] = {
        {"png", png(20000, 3), PictureFormat::Png, 20000, 3},
        {"png of the largest declarable size", png(0xFFFFFFFF, 1), PictureFormat::Png, 0xFFFFFFFF, 1},
        {"jpeg, frame first", jpeg({}), PictureFormat::Jpeg, 64, 48},
        {"jpeg after an app segment, tables and fill bytes", jpeg(joined({APP0, HUFFMAN, FILL})), PictureFormat::Jpeg, 64, 48},
        {"lossless webp", webpLossless(640, 9), PictureFormat::Webp, 640, 9},
        {"lossless webp of the largest size", webpLossless(16384, 16384), PictureFormat::Webp, 16384, 16384},
        {"extended webp: its canvas", WEBP_EXTENDED, PictureFormat::Webp, 20000, 1u << 24},
        {"lossy webp, scale bits left out", WEBP_LOSSY, PictureFormat::Webp, 320, 48},
    };
    for (const Case& c : cases) {
        const auto header = readPictureHeader(c.bytes.data(), c.bytes.size());
        // An assertion, because the lines below dereference the header.
        ASSERT_TRUE(header) << c.what;
        EXPECT_EQ(header->format, c.format) << c.what;
        EXPECT_EQ(header->width, c.width) << c.what;
        EXPECT_EQ(header->height, c.height) << c.what;
    }
}

TEST(ImageDecoderHeader, OtherFormatsAndHeadersCutShortGiveNothing) {
    const Bytes wholePng = png(4, 3);
    const Bytes wholeJpeg = jpeg(APP0);
    const Bytes bmp = {'B', 'M', 0x46, 0, 0, 0, 0, 0, 0, 0, 0x36, 0, 0, 0, 0x28, 0, 0, 0, 4, 0, 0, 0, 3, 0};
    const Bytes svg = {'<', 's', 'v', 'g', ' ', 'w', 'i', 'd', 't', 'h', '=', '"', '9', '9', '9', '9', '9', '"', '>'};
    // Byte 12 is the first letter of the chunk tag, after eight signature and four length bytes.
    // The size behind it stays whole, so only the tag can cause the refusal.
    Bytes notIhdr = png(4, 3);
    notIhdr[12] = 'X';
    const Bytes wholeWebp = webpLossless(4, 3);
    // Bytes 8 to 11 name the RIFF kind; the chunk after them is still a good lossless one.
    Bytes riffWave = wholeWebp;
    riffWave[8] = 'W';
    riffWave[9] = 'A';
    riffWave[10] = 'V';
    riffWave[11] = 'E';
    // Each cut takes part of the size: the PNG loses the low byte of its height, the JPEG its
    // component count and the low byte of its width. A JPEG segment length of 1 is impossible,
    // since the length counts its own two bytes.
    const struct {
        const char* what;
        Bytes bytes;
    } cases[] = {
        {"bmp", bmp},
        {"svg", svg},
        {"png without its size", Bytes(wholePng.begin(), wholePng.end() - 1)},
        {"png whose first chunk is not IHDR", notIhdr},
        {"jpeg without its size", Bytes(wholeJpeg.begin(), wholeJpeg.end() - 2)},
        {"jpeg whose scan comes before any frame", jpeg(SCAN)},
        {"jpeg with a segment shorter than its length field", jpeg({0xFF, 0xE1, 0x00, 0x01})},
        {"jpeg whose segments are not markers", jpeg({0x12, 0x34, 0x56, 0x78})},
        {"lossless webp without its size", Bytes(wholeWebp.begin(), wholeWebp.end() - 1)},
        {"lossless webp without its signature byte", webp("VP8L", {0x2e, 0, 0, 0, 0})},
        {"extended webp without its canvas", Bytes(WEBP_EXTENDED.begin(), WEBP_EXTENDED.end() - 1)},
        {"lossy webp without its start code", webp("VP8 ", {0x30, 0x01, 0x00, 0x9d, 0x01, 0x2b, 0x40, 0x01, 0x30, 0})},
        {"webp whose first chunk is no picture", webp("ALPH", {0, 0, 0, 0, 0, 0, 0, 0, 0, 0})},
        {"riff of another kind", riffWave},
        {"empty", {}},
    };
    for (const auto& c : cases) {
        EXPECT_FALSE(readPictureHeader(c.bytes.data(), c.bytes.size())) << c.what;
    }
    // The length claims ten bytes, so the pointer has to be checked on its own and not only the
    // size.
    EXPECT_FALSE(readPictureHeader(nullptr, 10));
}

}  // namespace
}  // namespace engine
