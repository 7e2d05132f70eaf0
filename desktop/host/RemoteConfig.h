#pragma once

#include <string>

namespace desktop {

// The remote configuration the desktop hands the game: the game settings (event 5) and the
// promoted apps (event 4). A default is built in; <config dir>/remote-config.json overrides it
// part by part:
//   {"gameSettings": {"interstitialAdCounter": 3},
//    "promotionApps": {"baseUrl": "https://…/", "listApps": [{"appName": …, "imageLink": …,
//                       "appLink": …, "language": …}, …]}}
// A part that is missing or not an object, or a file that does not parse, falls back to the
// built-in part (with one log line), so the game always gets both events with valid JSON.
struct RemoteConfig {
    std::string gameSettings;   // JSON object text
    std::string promotionApps;  // JSON object text

    static RemoteConfig load(const std::string& configDir);
    static RemoteConfig fromTexts(const std::string& bundled, const std::string* override);
};

// The built-in remote configuration (DefaultRemoteConfig.cpp).
const char* bundledRemoteConfig();
constexpr const char* kRemoteConfigFile = "remote-config.json";

}  // namespace desktop
