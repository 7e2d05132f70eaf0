#pragma once

#include <cstdint>
#include <string>

// The game's calls into the host application: each operation calls one static method of the
// host class through the engine's host bridge. A method the host lacks makes the operation a
// no-op; answers come back later as numbered host events. Main thread only.
class NativeHelper {
public:
    static constexpr const char* HOST_CLASS = "games/core/CoreActivity";

    // The device identity; asked of the host until it gives a non-empty one, then kept.
    static std::string getDeviceID();
    static void openURL(const char* url);
    static void showRateApp(const char* text);
    // The host shares its own app link; `link` is not passed on.
    static void shareAppLinkOnFaceBook(const char* link);
    static void postToTwitter(const char* text);
    static void shareNow(const char* text);
    static void requestGetGameData(const char* key);
    static void saveRemoteToken();
    static void saveStringValueForKey(const char* key, const char* value);
    static void saveEncryptGameData(const char* key, const char* data);
    static void loadImageFromUrl(const char* url);
    static void requestRemoteConfig();
    static void setShowAdsPosition(bool flag);
    static void showInterstitialAds();
    static void checkForInterstitialShowStatus(bool due);
    static void showRewardedVideo();
    static void submitScore(int board, float score);
    static void showLeaderBoard(int board);
    static void logFirebaseAnalyticsEvent(const char* event, const char* item, int64_t value);
    static void logInToGamePlayServices();

    // The cached device identity; empty until the host has given one.
    static std::string _strDeviceId;

    NativeHelper() = delete;
};
