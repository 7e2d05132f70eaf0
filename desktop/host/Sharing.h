#pragma once

#include <string>

namespace desktop {

class DesktopSystem;

// Sharing, rating and links on the desktop: texts to share go to the clipboard, web addresses to
// the user's browser, each with a toast saying what happened. Only http(s) addresses without
// spaces or control characters are opened: a link from outside (remote config, a promoted app)
// must not start a local program or reach the opener as an option.
class Sharing {
public:
    Sharing(DesktopSystem& system, std::string appLink);

    void shareText(const std::string& text);  // shareNow, postToTwitter
    void shareAppLink();                      // the host shares its own app link
    void rateApp();                           // the store page
    void openUrl(const std::string& url);

    static bool isOpenableUrl(const std::string& url);

private:
    DesktopSystem& _system;
    std::string _appLink;
};

}  // namespace desktop
