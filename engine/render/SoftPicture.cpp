#include "engine/render/SoftPicture.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Image.h"

namespace engine {
namespace {

// One output sample's sources along an axis: a run of input pixels with their weights.
struct Tap {
    int first = 0;
    std::vector<float> weights;
};

// Along one axis of `in` pixels shown as `out`: each output pixel averages the input pixels it
// covers (shrinking) or interpolates between the two nearest (enlarging).
std::vector<Tap> tapsFor(int in, int out) {
    std::vector<Tap> taps(static_cast<size_t>(out));
    const double ratio = static_cast<double>(in) / out;
    for (int o = 0; o < out; ++o) {
        Tap& tap = taps[static_cast<size_t>(o)];
        if (ratio >= 1) {
            const double from = o * ratio, to = (o + 1) * ratio;
            tap.first = static_cast<int>(std::floor(from));
            for (int i = tap.first; i < in && i < to; ++i) {
                tap.weights.push_back(static_cast<float>((std::min<double>(i + 1, to) - std::max<double>(i, from)) / ratio));
            }
        } else {
            const double centre = (o + 0.5) * ratio - 0.5;
            const int left = static_cast<int>(std::floor(centre));
            const auto t = static_cast<float>(centre - left);
            tap.first = std::clamp(left, 0, in - 1);
            const int right = std::clamp(left + 1, 0, in - 1);
            if (right == tap.first) {
                tap.weights = {1.0f};
            } else {
                tap.weights = {1 - t, t};
            }
        }
    }
    return taps;
}

// Premultiplied channels kept at 1/256 precision between the two passes: 8 bytes a pixel of the
// half-resampled picture, so that big pictures need little memory on the way.
using Halfway = std::vector<uint16_t>;

// Rows first: each input row, premultiplied as it is read, becomes a row of `outWidth` pixels.
Halfway resampleRows(const Image& image, int outWidth) {
    const int width = image.width(), height = image.height();
    const std::vector<Tap> taps = tapsFor(width, outWidth);
    Halfway out(static_cast<size_t>(outWidth) * static_cast<size_t>(height) * 4);
    std::vector<float> row(static_cast<size_t>(width) * 4);
    for (int y = 0; y < height; ++y) {
        const uint8_t* in = image.data() + static_cast<size_t>(y) * static_cast<size_t>(width) * 4;
        for (size_t p = 0; p < row.size(); p += 4) {
            const float a = in[p + 3] / 255.0f;
            row[p] = in[p] * a, row[p + 1] = in[p + 1] * a, row[p + 2] = in[p + 2] * a, row[p + 3] = in[p + 3];
        }
        uint16_t* o = &out[static_cast<size_t>(y) * static_cast<size_t>(outWidth) * 4];
        for (const Tap& tap : taps) {
            float sum[4] = {0, 0, 0, 0};
            for (size_t k = 0; k < tap.weights.size(); ++k) {
                const float* i = &row[(static_cast<size_t>(tap.first) + k) * 4];
                for (int c = 0; c < 4; ++c) sum[c] += i[c] * tap.weights[k];
            }
            for (int c = 0; c < 4; ++c) *o++ = static_cast<uint16_t>(std::clamp(sum[c] * 256 + 0.5f, 0.0f, 65535.0f));
        }
    }
    return out;
}

uint32_t packed(const float* c) {
    auto byte = [](float v) { return static_cast<uint32_t>(std::clamp(v + 0.5f, 0.0f, 255.0f)); };
    const uint32_t a = byte(c[3]);
    // Rounding must not leave a colour brighter than its alpha allows.
    auto channel = [&](float v) { return std::min(byte(v), a); };
    return a << 24 | channel(c[0]) << 16 | channel(c[1]) << 8 | channel(c[2]);
}

}  // namespace

SoftPicture SoftPicture::fromImage(const Image& image, float scale) {
    SoftPicture picture;
    if (image.width() <= 0 || image.height() <= 0 || !(scale > 0)) return picture;
    const int outWidth = std::max(1, static_cast<int>(std::lround(static_cast<float>(image.width()) * scale)));
    const int outHeight = std::max(1, static_cast<int>(std::lround(static_cast<float>(image.height()) * scale)));
    const Halfway rows = resampleRows(image, outWidth);
    picture._width = outWidth;
    picture._height = outHeight;
    picture._scale = scale;
    picture._pixels.resize(static_cast<size_t>(outWidth) * static_cast<size_t>(outHeight));
    // Then columns, straight into the picture.
    const std::vector<Tap> taps = tapsFor(image.height(), outHeight);
    std::vector<float> sums(static_cast<size_t>(outWidth) * 4);
    for (int y = 0; y < outHeight; ++y) {
        const Tap& tap = taps[static_cast<size_t>(y)];
        std::fill(sums.begin(), sums.end(), 0.0f);
        for (size_t k = 0; k < tap.weights.size(); ++k) {
            const uint16_t* in = &rows[(static_cast<size_t>(tap.first) + k) * static_cast<size_t>(outWidth) * 4];
            const float w = tap.weights[k] / 256;
            for (size_t i = 0; i < sums.size(); ++i) sums[i] += in[i] * w;
        }
        uint32_t* out = &picture._pixels[static_cast<size_t>(y) * static_cast<size_t>(outWidth)];
        for (int x = 0; x < outWidth; ++x) out[x] = packed(&sums[static_cast<size_t>(x) * 4]);
    }
    return picture;
}

std::vector<uint32_t> SoftPicture::straightPixels() const {
    std::vector<uint32_t> straight(_pixels);
    for (uint32_t& p : straight) {
        const uint32_t a = p >> 24;
        if (a == 0 || a == 255) continue;
        auto channel = [a](uint32_t c) { return std::min(255u, (c * 255 + a / 2) / a); };
        p = a << 24 | channel(p >> 16 & 0xFF) << 16 | channel(p >> 8 & 0xFF) << 8 | channel(p & 0xFF);
    }
    return straight;
}

}  // namespace engine
