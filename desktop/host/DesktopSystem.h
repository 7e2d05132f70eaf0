#pragma once

#include <string>

namespace desktop {

// The two facilities of the user's desktop that sharing needs. Tests put a fake in their place.
class DesktopSystem {
public:
    virtual ~DesktopSystem() = default;
    virtual bool copyToClipboard(const std::string& text) = 0;
    // Hands a web address to the user's browser.
    virtual bool openUrl(const std::string& url) = 0;
};

// SDL's clipboard (needs SDL's video subsystem) and the freedesktop URL opener `xdg-open`,
// started directly with the URL as its one argument (no shell ever sees it) and reaped.
class SystemDesktop : public DesktopSystem {
public:
    bool copyToClipboard(const std::string& text) override;
    bool openUrl(const std::string& url) override;
};

}  // namespace desktop
