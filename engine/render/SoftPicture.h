#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

class Image;

// A picture made ready for drawing in software: resampled once to the size it is shown at on
// the device, so that most drawing copies it pixel for pixel, and with its colours multiplied by
// its alpha (0xAARRGGBB), so that blending and filtering need no division.
class SoftPicture {
public:
    SoftPicture() = default;
    // `scale` device pixels per picture pixel; shrinking averages the pixels each one covers,
    // enlarging interpolates between neighbours.
    static SoftPicture fromImage(const Image& image, float scale);

    int width() const { return _width; }
    int height() const { return _height; }
    float scale() const { return _scale; }
    const uint32_t* row(int y) const { return _pixels.data() + static_cast<size_t>(y) * static_cast<size_t>(_width); }
    const std::vector<uint32_t>& pixels() const { return _pixels; }
    // The same pixels with straight alpha (0xAARRGGBB), for drawing code that blends that way.
    std::vector<uint32_t> straightPixels() const;
    size_t byteSize() const { return _pixels.size() * sizeof(uint32_t); }

private:
    int _width = 0, _height = 0;
    float _scale = 1;
    std::vector<uint32_t> _pixels;
};

}  // namespace engine
