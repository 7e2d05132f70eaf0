#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Ref.h"

namespace engine {

// Decoded pixels in memory: RGBA8, straight alpha, rows from the top. Decoding of file formats is
// plugged in by the media layer, so the engine itself builds and tests without any codec.
class Image : public Ref {
  public:
    // Fills width, height and width*height*4 bytes of RGBA; false when the bytes are no picture.
    using Decoder = std::function<bool(const uint8_t* data, size_t size, int& width, int& height,
                                       std::vector<uint8_t>& rgba)>;
    static void setDecoder(Decoder decoder);  // an empty decoder uninstalls it
    static bool hasDecoder();

    // Autoreleased, or null (and a log line) when the pixels are unusable.
    static Image* createWithRawData(int width, int height, std::vector<uint8_t> rgba);
    static Image* createWithImageData(const uint8_t* data, size_t size);
    static Image* createWithImageFile(const std::string& name);

    [[nodiscard]] bool initWithRawData(int width, int height, std::vector<uint8_t> rgba);
    [[nodiscard]] bool initWithImageData(const uint8_t* data, size_t size);
    // Reads the file through FileUtils' search paths.
    [[nodiscard]] bool initWithImageFile(const std::string& name);

    int width() const { return _width; }
    int height() const { return _height; }
    const uint8_t* data() const { return _rgba.data(); }
    size_t dataSize() const { return _rgba.size(); }
    // Top-left origin; outside the picture reads as transparent black.
    Color4B pixelAt(int x, int y) const;

    Image() = default;

  private:
    bool decode(const uint8_t* data, size_t size, const std::string& sourceName);

    int _width = 0;
    int _height = 0;
    std::vector<uint8_t> _rgba;
};

}  // namespace engine
