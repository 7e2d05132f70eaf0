#pragma once

#include <string>

namespace desktop {

// What a rewarded video does on a desktop without an advertising network.
enum class RewardedVideoMode {
    SIMULATE,     // a short sponsor card, then the reward and the close
    UNAVAILABLE,  // the video fails to show
};

// Where the desktop host keeps its files and how it stands in for the phone's services.
struct DesktopHostConfig {
    std::string dataDir;    // save store, leaderboard, analytics log, identity files
    std::string configDir;  // an optional remote-config.json overriding the bundled one
    RewardedVideoMode rewardedVideo = RewardedVideoMode::SIMULATE;
    int rewardAmount = 5;                              // gems a simulated video grants; at least 1
    float sponsorCardSeconds = 3.0f;                   // how long the simulated video's card stays up
    std::string appVersion = defaultAppVersion();      // the CMake project version, e.g. "0.1.0"
    std::string buildVersion = defaultBuildVersion();  // from it: major·10000 + minor·100 + patch
    std::string playerName;  // signs in on the service as this name at start, without asking

    static std::string defaultAppVersion();
    static std::string defaultBuildVersion();

    // $XDG_DATA_HOME/ovivolley and $XDG_CONFIG_HOME/ovivolley, with the usual fall-backs under $HOME.
    static DesktopHostConfig fromEnvironment();
};

}  // namespace desktop
