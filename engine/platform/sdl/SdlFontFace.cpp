// Text measured and drawn by SDL_ttf. It needs no window, so labels measure headless too.
#include <SDL2/SDL_ttf.h>

#include "engine/core/Log.h"
#include "engine/platform/FontFace.h"
#include "engine/platform/sdl/SdlHandles.h"
#include "engine/platform/sdl/SurfacePixels.h"

namespace engine {
namespace {

bool startTrueType() {
    // The static initialiser runs once, at the first font opened. Its result is kept, so a failed
    // start is logged once and not tried again.
    static const bool started = [] {
        const bool ok = TTF_Init() == 0;
        if (!ok) log("font: cannot start the TrueType renderer: %s", TTF_GetError());
        return ok;
    }();
    return started;
}

// Owns the font it is given: the destructor closes it, and copying is deleted because two copies
// would close it twice.
class SdlFontFace final : public FontFace {
public:
    explicit SdlFontFace(TTF_Font* font) : _font(font) {}
    ~SdlFontFace() override { TTF_CloseFont(_font); }
    SdlFontFace(const SdlFontFace&) = delete;
    SdlFontFace& operator=(const SdlFontFace&) = delete;

    int lineSkip() const override { return TTF_FontLineSkip(_font); }

    int measure(const std::string& line) const override {
        int width = 0, height = 0;
        // An empty line is 0 wide without asking SDL_ttf, and a failed measurement also counts as
        // 0.
        if (line.empty() || TTF_SizeUTF8(_font, line.c_str(), &width, &height) != 0) return 0;
        return width;
    }

    bool hasGlyph(uint32_t codePoint) const override { return TTF_GlyphIsProvided32(_font, codePoint) != 0; }

    bool render(const std::string& line, int& width, int& height, std::vector<uint8_t>& rgba) const override {
        // Drawn in white, with the glyphs' smooth edges carried by the alpha channel. The handle
        // frees the surface on each way out, including the failed read below.
        sdl::SurfacePtr drawn(TTF_RenderUTF8_Blended(_font, line.c_str(), SDL_Color{255, 255, 255, 255}));
        if (!drawn) {
            log("label: cannot draw text \"%s\": %s", line.c_str(), TTF_GetError());
            return false;
        }
        if (!sdl::readRgba(drawn.get(), width, height, rgba)) {
            log("label: cannot draw text \"%s\": %s", line.c_str(), SDL_GetError());
            return false;
        }
        return true;
    }

private:
    TTF_Font* _font;
};

}  // namespace

std::unique_ptr<FontFace> openFontFace(const std::string& path, int pixelSize) {
    // SDL_ttf has to be running before a font can be opened.
    if (!startTrueType()) return nullptr;
    TTF_Font* font = TTF_OpenFont(path.c_str(), pixelSize);
    if (!font) {
        log("font: cannot open %s: %s", path.c_str(), TTF_GetError());
        return nullptr;
    }
    return std::make_unique<SdlFontFace>(font);
}

}  // namespace engine
