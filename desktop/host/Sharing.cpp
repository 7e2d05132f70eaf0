/*
 * Carries out share, rate and link requests through DesktopSystem and reports each outcome in a
 * toast. Both rateApp and outside links pass through openUrl, so isOpenableUrl is the one check
 * before the browser is asked. The DesktopSystem is held by reference and must outlive this
 * object.
 */
#include "desktop/host/Sharing.h"

#include <algorithm>
#include <cctype>

#include "desktop/host/DesktopSystem.h"
#include "desktop/host/Toast.h"
#include "engine/core/Log.h"

namespace desktop {
namespace {

// Only the text is lowered, so the prefix must be given in lower case.
bool startsWithIgnoringCase(const std::string& text, const std::string& prefix) {
    return text.size() >= prefix.size() &&
           std::equal(prefix.begin(), prefix.end(), text.begin(), [](char wanted, char c) {
               return std::tolower(static_cast<unsigned char>(c)) == wanted;
           });
}

}  // namespace

Sharing::Sharing(DesktopSystem& system, std::string appLink)
    : _system(system), _appLink(std::move(appLink)) {}

bool Sharing::isOpenableUrl(const std::string& url) {
    const bool web = startsWithIgnoringCase(url, "https://") || startsWithIgnoringCase(url, "http://");
    const auto scheme = url.find("://");
    const bool hasHost = scheme != std::string::npos && url.size() > scheme + 3 && url[scheme + 3] != '/';
    const bool clean = std::none_of(url.begin(), url.end(), [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return byte <= 0x20 || byte == 0x7F;
    });
    return web && hasHost && clean;
}

void Sharing::shareText(const std::string& text) {
    showToast(_system.copyToClipboard(text) ? "Copied to the clipboard: paste it to share"
                                            : "Could not copy to the clipboard");
}

void Sharing::shareAppLink() {
    showToast(_system.copyToClipboard(_appLink) ? "Game link copied to the clipboard"
                                                : "Could not copy to the clipboard");
}

void Sharing::rateApp() {
    openUrl(_appLink);
}

void Sharing::openUrl(const std::string& url) {
    if (!isOpenableUrl(url)) {
        engine::log("desktop host: not opening a link that is not a plain web address");
        showToast("This link cannot be opened");
        return;
    }
    showToast(_system.openUrl(url) ? "Opening in your browser" : "Could not open your browser");
}

}  // namespace desktop
