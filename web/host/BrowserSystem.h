#pragma once

#include <string>

#include "desktop/host/DesktopSystem.h"

namespace web {

// Sharing's two facilities in a browser: the page's clipboard and a new tab.
class BrowserSystem : public desktop::DesktopSystem {
public:
    bool copyToClipboard(const std::string& text) override;
    bool openUrl(const std::string& url) override;
};

}  // namespace web
