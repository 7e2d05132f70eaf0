/*
 * Chooses a file's caching policy from its name alone. The directory and one packed suffix are
 * removed, then the part just before the extension is tested for being a hash.
 */
#include "service/CacheControl.h"

#include <algorithm>
#include <string_view>

namespace service {
namespace {

constexpr size_t kHashDigits = 16;

bool isLowerHex(std::string_view text) {
    return std::all_of(text.begin(), text.end(),
                       [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

// Removes one suffix at most, and leaves a name that consists of nothing else.
std::string_view withoutPackedSuffix(std::string_view name) {
    for (std::string_view suffix : {".gz", ".br"}) {
        if (name.size() > suffix.size() && name.substr(name.size() - suffix.size()) == suffix)
            return name.substr(0, name.size() - suffix.size());
    }
    return name;
}

}  // namespace

bool isContentHashedName(const std::string& relative) {
    const size_t slash = relative.rfind('/');
    std::string_view name =
        withoutPackedSuffix(std::string_view(relative).substr(slash == std::string::npos ? 0 : slash + 1));
    const size_t extensionDot = name.rfind('.');
    if (extensionDot == std::string_view::npos || extensionDot + 1 == name.size()) return false;
    // This also keeps the subtraction below from wrapping. In "app.0123456789abcdef.js" the
    // extension dot is at 20, so the hash dot must be at 20 - 16 - 1 = 3.
    if (extensionDot < kHashDigits + 2) return false;  // room for a NAME and its dot before HASH
    const size_t hashDot = extensionDot - kHashDigits - 1;
    return name[hashDot] == '.' && isLowerHex(name.substr(hashDot + 1, kHashDigits));
}

const char* cacheControlOf(const std::string& relative) {
    return isContentHashedName(relative) ? "public, max-age=31536000, immutable" : "no-cache";
}

}  // namespace service
