/*
 * Wraps an image as a texture and derives its size in pixels and in scene units.
 */
#include "engine/render/Texture.h"

#include <atomic>

#include "engine/core/Frame.h"

namespace engine {

Texture* Texture::createWithImage(Image* image) {
    auto* texture = new Texture();
    if (!texture->initWithImage(image)) {
        texture->release();
        return nullptr;
    }
    texture->autorelease();
    return texture;
}

bool Texture::initWithImage(Image* image) {
    // Refused before any field changes, so a texture that already holds a picture keeps it.
    if (!image || image->width() <= 0 || image->height() <= 0) return false;
    _image = image;
    _pixelsWide = image->width();
    _pixelsHigh = image->height();
    _backendHandle.reset();  // stale pixels: the backend uploads again
    static std::atomic<uint64_t> generations{0};
    // One counter serves all textures, atomically across threads. Numbers start at 1, leaving 0
    // for a texture without an image.
    _generation = ++generations;
    return true;
}

Size Texture::getContentSizeInPixels() const {
    return {static_cast<float>(_pixelsWide), static_cast<float>(_pixelsHigh)};
}

Size Texture::getContentSize() const {
    return getContentSizeInPixels() / contentScaleFactor();
}

}  // namespace engine
