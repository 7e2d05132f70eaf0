/*
 * Builds RGBA pictures from raw pixels, encoded bytes or a named file. The create functions run
 * the matching init function through makeImage, and encoded bytes from memory or a file meet in
 * decode, which calls the one decoder shared by all images. Members are set after the pixels pass
 * their checks, so a failed init leaves the image as it was.
 */
#include "engine/render/Image.h"

#include <limits>
#include <optional>
#include <utility>

#include "engine/core/Log.h"
#include "engine/resource/FileUtils.h"

namespace engine {
namespace {

// Larger than any picture the game draws, small enough that width*height*4 cannot overflow.
constexpr int MAX_DIMENSION = 16384;

// A function-local static is built on first use, so a decoder can be installed even during static
// initialisation.
Image::Decoder& installedDecoder() {
    static Image::Decoder decoder;
    return decoder;
}

// The sides are bounded before they are multiplied. A 2 x 3 picture needs exactly 24 bytes; spare
// bytes are refused too.
bool dimensionsFit(int width, int height, size_t byteCount) {
    if (width <= 0 || height <= 0 || width > MAX_DIMENSION || height > MAX_DIMENSION) return false;
    return byteCount == static_cast<size_t>(width) * static_cast<size_t>(height) * 4;
}

// On failure the new object is released here, as no caller gets to see it. A caller that keeps the
// returned image must retain it.
template <class Init>
Image* makeImage(Init init) {
    auto* image = new Image();
    if (!init(*image)) {
        image->release();
        return nullptr;
    }
    image->autorelease();
    return image;
}

}  // namespace

void Image::setDecoder(Decoder decoder) {
    installedDecoder() = std::move(decoder);
}

bool Image::hasDecoder() {
    return static_cast<bool>(installedDecoder());
}

Image* Image::createWithRawData(int width, int height, std::vector<uint8_t> rgba) {
    // The lambda runs before makeImage returns, so it may capture the parameters by reference and
    // move the pixels on.
    return makeImage([&](Image& image) { return image.initWithRawData(width, height, std::move(rgba)); });
}

Image* Image::createWithImageData(const uint8_t* data, size_t size) {
    return makeImage([&](Image& image) { return image.initWithImageData(data, size); });
}

Image* Image::createWithImageFile(const std::string& name) {
    return makeImage([&](Image& image) { return image.initWithImageFile(name); });
}

bool Image::initWithRawData(int width, int height, std::vector<uint8_t> rgba) {
    if (!dimensionsFit(width, height, rgba.size())) {
        log("image: raw data of %zu bytes does not make a %d x %d RGBA picture", rgba.size(), width, height);
        return false;
    }
    _width = width;
    _height = height;
    _rgba = std::move(rgba);
    return true;
}

bool Image::initWithImageData(const uint8_t* data, size_t size) {
    return decode(data, size, "image data in memory");
}

bool Image::initWithImageFile(const std::string& name) {
    std::optional<std::string> bytes = FileUtils::shared().readFile(name);
    if (!bytes) {
        log("image: cannot read picture file %s", name.c_str());
        return false;
    }
    // The file's bytes stay alive in the optional until decode returns.
    return decode(reinterpret_cast<const uint8_t*>(bytes->data()), bytes->size(), name);
}

bool Image::decode(const uint8_t* data, size_t size, const std::string& sourceName) {
    const Decoder& decoder = installedDecoder();
    if (!decoder) {
        log("image: no picture decoder installed, cannot decode %s", sourceName.c_str());
        return false;
    }
    if (!data || size == 0) {
        log("image: %s is empty", sourceName.c_str());
        return false;
    }
    // The decoder fills locals, so a failure halfway leaves the current picture untouched.
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;
    if (!decoder(data, size, width, height, rgba)) {
        log("image: cannot decode %s", sourceName.c_str());
        return false;
    }
    // pixelAt indexes by width and height alone, so a size that disagrees with the buffer must not
    // get in.
    if (!dimensionsFit(width, height, rgba.size())) {
        log("image: decoder returned inconsistent pixels for %s", sourceName.c_str());
        return false;
    }
    _width = width;
    _height = height;
    _rgba = std::move(rgba);
    return true;
}

Color4B Image::pixelAt(int x, int y) const {
    if (x < 0 || y < 0 || x >= _width || y >= _height) return {0, 0, 0, 0};
    // Rows are packed without padding: at width 10, pixel (3,2) starts at byte (2 * 10 + 3) * 4 =
    // 92.
    const size_t at = (static_cast<size_t>(y) * static_cast<size_t>(_width) + static_cast<size_t>(x)) * 4;
    return {_rgba[at], _rgba[at + 1], _rgba[at + 2], _rgba[at + 3]};
}

}  // namespace engine
