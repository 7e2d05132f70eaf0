// Installed fonts found by family with fontconfig.
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cctype>
#include <memory>
#include <string_view>

#include "engine/platform/FontFace.h"

namespace engine {
namespace {

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
    // Sizes are compared first because std::equal reads as many characters from b as a has. The
    // cast keeps negative char values out of tolower, where they are undefined.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

// The whole style must match: "BOLD" gives bold, but "Bold Italic" and an empty style give
// regular.
int weightFor(std::string_view style) {
    if (equalsIgnoringCase(style, "bold")) return FC_WEIGHT_BOLD;
    if (equalsIgnoringCase(style, "medium")) return FC_WEIGHT_MEDIUM;
    return FC_WEIGHT_REGULAR;
}

// A font can list several family names, so each index is tried until fontconfig reports no more.
bool hasFamily(FcPattern* pattern, std::string_view family) {
    FcChar8* value = nullptr;
    for (int i = 0; FcPatternGetString(pattern, FC_FAMILY, i, &value) == FcResultMatch; ++i) {
        if (equalsIgnoringCase(reinterpret_cast<const char*>(value), family)) return true;
    }
    return false;
}

// Our own configuration rather than fontconfig's global one, so that it is freed at exit.
FcConfig* fontConfig() {
    struct Deleter {
        void operator()(FcConfig* config) const { FcConfigDestroy(config); }
    };
    // Loaded on the first call only; if that fails, the null stays and every later lookup returns
    // an empty path.
    static const std::unique_ptr<FcConfig, Deleter> config(FcInitLoadConfigAndFonts());
    return config.get();
}

}  // namespace

std::string findInstalledFont(const std::string& family, const std::string& style) {
    FcConfig* config = fontConfig();
    if (family.empty() || !config) return {};
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    FcPatternAddInteger(pattern, FC_WEIGHT, weightFor(style));
    FcConfigSubstitute(config, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(config, pattern, &result);
    std::string path;
    FcChar8* file = nullptr;
    // Fontconfig answers with the nearest font even when the family is not installed, so a match
    // under another family is rejected. The file name belongs to the match and is copied before
    // the match is destroyed.
    if (match && hasFamily(match, family) && FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch) {
        path = reinterpret_cast<const char*>(file);
    }
    if (match) FcPatternDestroy(match);
    FcPatternDestroy(pattern);
    return path;
}

}  // namespace engine
