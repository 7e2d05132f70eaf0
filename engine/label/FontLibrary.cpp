/*
 * Opens a face on first request and then returns the cached one, which the map owns, so `clear`
 * ends every pointer handed out.
 */
#include "engine/label/FontLibrary.h"

namespace engine {

FontLibrary& FontLibrary::shared() {
    static FontLibrary library;
    return library;
}

const FontFace* FontLibrary::font(const std::string& path, int pixelSize) {
    if (path.empty() || pixelSize <= 0) return nullptr;
    auto key = std::make_pair(path, pixelSize);
    if (auto found = _fonts.find(key); found != _fonts.end()) return found->second.get();
    std::unique_ptr<FontFace> opened = openFontFace(path, pixelSize);
    const FontFace* result = opened.get();
    // Stores failures too, so they aren't retried.
    _fonts.emplace(std::move(key), std::move(opened));
    return result;
}

}  // namespace engine
