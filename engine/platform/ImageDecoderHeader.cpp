#include "engine/platform/ImageDecoderHeader.h"

#include <cstring>

#include "engine/core/Log.h"
#include "engine/platform/ImageDecoder.h"

namespace engine {
namespace {

constexpr uint8_t PNG_SIGNATURE[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};

uint32_t bigEndian32(const uint8_t* at) {
    return (uint32_t{at[0]} << 24) | (uint32_t{at[1]} << 16) | (uint32_t{at[2]} << 8) | at[3];
}

uint32_t littleEndian24(const uint8_t* at) {
    return uint32_t{at[0]} | (uint32_t{at[1]} << 8) | (uint32_t{at[2]} << 16);
}

uint32_t littleEndian32(const uint8_t* at) {
    return littleEndian24(at) | (uint32_t{at[3]} << 24);
}

uint32_t bigEndian16(const uint8_t* at) {
    return (uint32_t{at[0]} << 8) | at[1];
}

// The signature, then the IHDR chunk: length, type, width, height.
std::optional<PictureHeader> readPngHeader(const uint8_t* data, size_t size) {
    if (size < 24 || std::memcmp(data + 12, "IHDR", 4) != 0) return std::nullopt;
    return PictureHeader{PictureFormat::Png, bigEndian32(data + 16), bigEndian32(data + 20)};
}

// Start-of-frame markers carry the size; C4 (Huffman tables), C8 (reserved) and CC (arithmetic
// conditioning) share their range but are no frames.
bool isStartOfFrame(uint8_t marker) {
    return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

bool isStandaloneMarker(uint8_t marker) {
    return marker == 0x01 || (marker >= 0xD0 && marker <= 0xD8);
}

// Walks the segments after SOI up to the first frame header; scan data before one means the
// header is missing.
std::optional<PictureHeader> readJpegHeader(const uint8_t* data, size_t size) {
    size_t at = 2;
    while (at + 4 <= size) {
        if (data[at] != 0xFF) return std::nullopt;
        const uint8_t marker = data[at + 1];
        if (marker == 0xFF) {  // fill byte
            ++at;
            continue;
        }
        if (isStandaloneMarker(marker)) {
            at += 2;
            continue;
        }
        if (marker == 0xD9 || marker == 0xDA) return std::nullopt;  // end of image, start of scan
        const uint32_t length = bigEndian16(data + at + 2);
        if (length < 2) return std::nullopt;
        if (isStartOfFrame(marker)) {
            if (length < 7 || at + 9 > size) return std::nullopt;
            return PictureHeader{PictureFormat::Jpeg, bigEndian16(data + at + 7), bigEndian16(data + at + 5)};
        }
        at += 2 + length;
    }
    return std::nullopt;
}

bool isWebp(const uint8_t* data, size_t size) {
    return size >= 12 && std::memcmp(data, "RIFF", 4) == 0 && std::memcmp(data + 8, "WEBP", 4) == 0;
}

// The first chunk after "RIFF" size "WEBP" says how the size is stored: a lossless bitstream packs
// width - 1 and height - 1 in 14 bits each after its signature byte; the extended header holds the
// canvas, 24 bits each, minus one; a lossy key frame gives 14 bits each after its start code.
std::optional<PictureHeader> readWebpHeader(const uint8_t* data, size_t size) {
    if (size < 20) return std::nullopt;
    const uint8_t* chunk = data + 12;
    const uint8_t* payload = chunk + 8;
    const size_t left = size - 20;
    if (std::memcmp(chunk, "VP8L", 4) == 0) {
        if (left < 5 || payload[0] != 0x2f) return std::nullopt;
        const uint32_t bits = littleEndian32(payload + 1);
        return PictureHeader{PictureFormat::Webp, (bits & 0x3fff) + 1, ((bits >> 14) & 0x3fff) + 1};
    }
    if (std::memcmp(chunk, "VP8X", 4) == 0) {
        if (left < 10) return std::nullopt;
        return PictureHeader{PictureFormat::Webp, littleEndian24(payload + 4) + 1,
                             littleEndian24(payload + 7) + 1};
    }
    if (std::memcmp(chunk, "VP8 ", 4) == 0) {
        constexpr uint8_t START_CODE[] = {0x9d, 0x01, 0x2a};
        if (left < 10 || std::memcmp(payload + 3, START_CODE, 3) != 0) return std::nullopt;
        return PictureHeader{PictureFormat::Webp, littleEndian32(payload + 6) & 0x3fff,
                             (littleEndian32(payload + 6) >> 16) & 0x3fff};
    }
    return std::nullopt;
}

}  // namespace

std::optional<PictureHeader> readPictureHeader(const uint8_t* data, size_t size) {
    if (!data) return std::nullopt;
    if (size >= sizeof PNG_SIGNATURE && std::memcmp(data, PNG_SIGNATURE, sizeof PNG_SIGNATURE) == 0)
        return readPngHeader(data, size);
    if (size >= 3 && data[0] == 0xFF && data[1] == 0xD8 && data[2] == 0xFF) return readJpegHeader(data, size);
    if (isWebp(data, size)) return readWebpHeader(data, size);
    return std::nullopt;
}

bool fitsDecodeLimits(const PictureHeader& header) {
    if (header.width == 0 || header.height == 0 || header.width > MAX_DECODED_SIDE ||
        header.height > MAX_DECODED_SIDE ||
        uint64_t{header.width} * header.height > static_cast<uint64_t>(MAX_DECODED_PIXELS)) {
        log("image: a %u x %u picture is larger than the decoder takes (%d pixels, %d a side)", header.width,
            header.height, MAX_DECODED_PIXELS, MAX_DECODED_SIDE);
        return false;
    }
    return true;
}

}  // namespace engine
