#pragma once

#include <map>
#include <memory>
#include <string>
#include <utility>

#include <SDL2/SDL_ttf.h>

namespace engine {

// Open TrueType faces by file and pixel size, shared by all labels. SDL_ttf needs no window, so
// labels measure headless too.
class FontLibrary {
public:
    static FontLibrary& shared();

    // Null (one log line per file and size) when the file is no usable font.
    TTF_Font* font(const std::string& path, int pixelSize);
    void clear() { _fonts.clear(); }

    ~FontLibrary();
    FontLibrary(const FontLibrary&) = delete;
    FontLibrary& operator=(const FontLibrary&) = delete;

private:
    FontLibrary();

    struct FontDeleter {
        void operator()(TTF_Font* font) const { TTF_CloseFont(font); }
    };
    bool _ready = false;
    std::map<std::pair<std::string, int>, std::unique_ptr<TTF_Font, FontDeleter>> _fonts;  // null: failed before
};

}  // namespace engine
