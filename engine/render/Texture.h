#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Geometry.h"
#include "engine/core/Ref.h"
#include "engine/core/RefPtr.h"
#include "engine/render/Image.h"

namespace engine {

// A picture the renderer can draw. It keeps its Image so that the backend can upload the pixels
// when it first draws the texture (headless runs that never rasterise never upload).
class Texture : public Ref {
  public:
    static Texture* createWithImage(Image* image);  // autoreleased, null for a null image

    [[nodiscard]] bool initWithImage(Image* image);

    int getPixelsWide() const { return _pixelsWide; }
    int getPixelsHigh() const { return _pixelsHigh; }
    Size getContentSizeInPixels() const;
    // In scene units: pixels divided by the content scale factor.
    Size getContentSize() const;
    Image* getImage() const { return _image.get(); }
    // Changes whenever the pixels do, and differs between textures: a drawing of generation G
    // looks the same as long as the texture still has G.
    uint64_t getGeneration() const { return _generation; }

    // The backend's uploaded copy; shared_ptr so its deleter frees the GPU object with the texture.
    void setBackendHandle(std::shared_ptr<void> handle) { _backendHandle = std::move(handle); }
    void* getBackendHandle() const { return _backendHandle.get(); }

    // The name the texture cache knows it by (a file name, or a caller's key).
    const std::string& getKey() const { return _key; }
    void setKey(const std::string& key) { _key = key; }

    Texture() = default;

  private:
    RefPtr<Image> _image;
    int _pixelsWide = 0;
    int _pixelsHigh = 0;
    std::shared_ptr<void> _backendHandle;
    std::string _key;
    uint64_t _generation = 0;
};

}  // namespace engine
