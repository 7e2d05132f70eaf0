/*
 * Turns a font name into the path of a font file by trying sources in turn. A name in the alias
 * table is looked up only as its installed family; other names go by file and then family, or by
 * family alone when they have no font extension. Whatever finds nothing ends at the fallback
 * family.
 */
#include "engine/label/FontResolver.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <mutex>
#include <set>
#include <string_view>

#include "engine/core/Log.h"
#include "engine/platform/FontFace.h"
#include "engine/resource/FileUtils.h"

namespace engine {
namespace {

struct FontAlias {
    std::string_view name;  // compared without folders, ignoring case
    std::string_view family;
    std::string_view style;
};

// The game's font names stand for these families: each has the Vietnamese glyphs.
constexpr std::array ALIASES{
    FontAlias{"UVNBoQuen.ttf", "Quicksand", "bold"},  // rounded title face
    FontAlias{"Dimbo.ttf", "Comfortaa", "bold"},
    FontAlias{"Noteworthy.ttf", "Quicksand", ""},
    FontAlias{"Arial", "DejaVu Sans", ""},
    FontAlias{"sans-serif-black", "DejaVu Sans", "bold"},
};

constexpr std::string_view FALLBACK_FAMILY = "DejaVu Sans";

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
    // The size check must come first, since `std::equal` reads as many characters from `b` as `a`
    // has.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               // `std::tolower` is undefined for negative values, which a plain `char` can hold
               // for non-ASCII bytes.
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

std::string_view baseName(std::string_view name) {
    const size_t slash = name.find_last_of('/');
    return slash == std::string_view::npos ? name : name.substr(slash + 1);
}

bool isFontFileName(std::string_view name) {
    const size_t dot = name.find_last_of('.');
    if (dot == std::string_view::npos) return false;
    const std::string_view extension = name.substr(dot + 1);
    return equalsIgnoringCase(extension, "ttf") || equalsIgnoringCase(extension, "otf");
}

const FontAlias* findAlias(std::string_view name) {
    for (const FontAlias& alias : ALIASES) {
        // "fonts/uvnboquen.TTF" is cut to "uvnboquen.TTF" and matches the first entry, giving
        // Quicksand bold.
        if (equalsIgnoringCase(baseName(name), alias.name)) return &alias;
    }
    return nullptr;
}

void logMissingOnce(const std::string& name) {
    static std::mutex mutex;
    static std::set<std::string> reported;
    std::lock_guard lock(mutex);
    // `insert` reports true only for a new name, so repeated lookups log once; the lock covers
    // calls from several threads.
    if (reported.insert(name).second) log("font: %s not found, using %s", name.c_str(), FALLBACK_FAMILY.data());
}

}  // namespace

std::string resolveFontFile(const std::string& name) {
    if (const FontAlias* alias = findAlias(name)) {
        std::string path = findInstalledFont(std::string(alias->family), std::string(alias->style));
        if (!path.empty()) return path;
    } else if (!name.empty()) {
        if (isFontFileName(name)) {
            std::string path = FileUtils::shared().fullPathForFilename(name);
            if (!path.empty()) return path;
            std::string_view stem = baseName(name);
            // Cuts only the last extension: "fonts/My.Font.ttf" is searched as family "My.Font".
            stem = stem.substr(0, stem.find_last_of('.'));
            path = findInstalledFont(std::string(stem));
            if (!path.empty()) return path;
        } else {
            std::string path = findInstalledFont(name);
            if (!path.empty()) return path;
        }
    }
    // An empty name goes to the fallback without a log line.
    if (!name.empty()) logMissingOnce(name);
    return findInstalledFont(std::string(FALLBACK_FAMILY));
}

}  // namespace engine
