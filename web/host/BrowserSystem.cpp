#include "web/host/BrowserSystem.h"

#include <emscripten.h>

namespace web {
namespace {

// The clipboard takes the text asynchronously; a refusal (no permission) only logs.
EM_JS(int, writeClipboard, (const char* text), {
    if (!navigator.clipboard) return 0;
    navigator.clipboard.writeText(UTF8ToString(text)).catch(function(e) { console.warn("clipboard: " + e); });
    return 1;
});

// Only web addresses open: anything else the game hands over stays where it is.
EM_JS(int, openTab, (const char* url), {
    var address = UTF8ToString(url);
    var lower = address.toLowerCase();
    if (lower.indexOf("http://") !== 0 && lower.indexOf("https://") !== 0) return 0;
    var opened = window.open(address, "_blank");
    if (!opened) return 0;
    opened.opener = null;  // the new page gets no hold on this one
    return 1;
});

}  // namespace

bool BrowserSystem::copyToClipboard(const std::string& text) { return writeClipboard(text.c_str()) != 0; }

bool BrowserSystem::openUrl(const std::string& url) { return openTab(url.c_str()) != 0; }

}  // namespace web
