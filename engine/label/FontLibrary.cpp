#include "engine/label/FontLibrary.h"

#include "engine/core/Log.h"

namespace engine {

FontLibrary& FontLibrary::shared() {
    static FontLibrary library;
    return library;
}

FontLibrary::FontLibrary() {
    _ready = TTF_Init() == 0;
    if (!_ready) log("font: cannot start the TrueType renderer: %s", TTF_GetError());
}

FontLibrary::~FontLibrary() {
    _fonts.clear();
    if (_ready) TTF_Quit();
}

TTF_Font* FontLibrary::font(const std::string& path, int pixelSize) {
    if (!_ready || path.empty() || pixelSize <= 0) return nullptr;
    auto key = std::make_pair(path, pixelSize);
    if (auto found = _fonts.find(key); found != _fonts.end()) return found->second.get();
    std::unique_ptr<TTF_Font, FontDeleter> opened(TTF_OpenFont(path.c_str(), pixelSize));
    if (!opened) log("font: cannot open %s: %s", path.c_str(), TTF_GetError());
    TTF_Font* result = opened.get();
    _fonts.emplace(std::move(key), std::move(opened));
    return result;
}

}  // namespace engine
