// Fonts in the browser edition: the installed families the game's font names stand for travel in
// the resource pack, in a system-fonts/ folder found like any resource, named
// "<Family>-<Style>.ttf" (or "<Family>.ttf" for the regular one), e.g. "DejaVuSans-Bold.ttf".
#include <cctype>
#include <string>

#include "engine/platform/FontFace.h"
#include "engine/resource/FileUtils.h"

namespace engine {

std::string findInstalledFont(const std::string& family, const std::string& style) {
    if (family.empty()) return {};
    std::string stem;
    for (char c : family) {
        if (c != ' ') stem += c;
    }
    std::string weight = style.empty() ? "Regular" : style;
    weight[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(weight[0])));
    for (const std::string& name : {stem + "-" + weight + ".ttf", stem + ".ttf"}) {
        std::string path = FileUtils::shared().fullPathForFilename("system-fonts/" + name);
        if (!path.empty()) return path;
    }
    return {};
}

}  // namespace engine
