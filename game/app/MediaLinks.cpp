/*
 * Sorts links into kinds by searching a lower-cased copy for marker texts, so letter case does not
 * matter and a marker counts wherever it stands in the link.
 */
#include <algorithm>

#include "game/app/GameUtils.h"

namespace GameUtils {
namespace {

std::string toLowerAscii(std::string text) {
    // Changes A to Z only; the bytes of other UTF-8 letters pass through untouched.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
    return text;
}

bool contains(const std::string& text, const char* part) {
    return text.find(part) != std::string::npos;
}

}  // namespace

std::string getImageNameFromUrl(const char* url) {
    return url == nullptr ? std::string() : std::string(url);
}

int getMediaLinkType(const std::string& url) {
    const std::string lower = toLowerAscii(url);
    // Pictures are tested first: a link holding both ".png" and ".mp4" gives 1.
    if (contains(lower, ".png") || contains(lower, ".jpg")) return 1;
    if (contains(lower, ".mp4")) return 2;
    return 3;
}

bool checkLinkIsWebLink(const std::string& link) {
    return contains(toLowerAscii(link), "http");
}

}  // namespace GameUtils
