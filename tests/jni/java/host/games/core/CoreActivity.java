package games.core;

/**
 * The test host: the twenty static methods the game calls, each recording its arguments.
 * The build derives a second host from this file with logFirebaseAnalyticsEvent taking an int
 * instead of a long, so that exact method is missing there.
 */
public final class CoreActivity {
    private CoreActivity() {}

    public static String getDeviceID() {
        HostRecord.call("getDeviceID");
        return HostRecord.deviceIdAnswer;
    }

    public static void openURL(String url) {
        HostRecord.call("openURL", url);
    }

    public static void showRateApp(String text) {
        HostRecord.call("showRateApp", text);
    }

    public static void shareAppLinkOnFaceBook() {
        HostRecord.call("shareAppLinkOnFaceBook");
    }

    public static void postToTwitter(String text) {
        HostRecord.call("postToTwitter", text);
    }

    public static void shareNow(String text) {
        HostRecord.call("shareNow", text);
    }

    public static void requestGetGameData(String key) {
        HostRecord.call("requestGetGameData", key);
    }

    public static void saveRemoteToken() {
        HostRecord.call("saveRemoteToken");
    }

    public static void saveStringValueForKey(String key, String value) {
        HostRecord.call("saveStringValueForKey", key, value);
    }

    public static void saveEncryptGameData(String key, String data) {
        HostRecord.call("saveEncryptGameData", key, data);
    }

    public static void loadImageFromUrl(String url) {
        HostRecord.call("loadImageFromUrl", url);
    }

    public static void requestRemoteConfig() {
        HostRecord.call("requestRemoteConfig");
    }

    public static void setShowAdsPosition(boolean flag) {
        HostRecord.call("setShowAdsPosition", flag);
    }

    public static void showInterstitialAds() {
        HostRecord.call("showInterstitialAds");
    }

    public static void checkForInterstitialShowStatus(boolean due) {
        HostRecord.call("checkForInterstitialShowStatus", due);
    }

    public static void showRewardedVideo() {
        HostRecord.call("showRewardedVideo");
    }

    public static void submitScore(int board, float score) {
        HostRecord.call("submitScore", board, score);
    }

    public static void showLeaderBoard(int board) {
        HostRecord.call("showLeaderBoard", board);
    }

    public static void logFirebaseAnalyticsEvent(String event, String item, long value) {
        HostRecord.call("logFirebaseAnalyticsEvent", event, item, value);
    }

    public static void logInToGamePlayServices() {
        HostRecord.call("logInToGamePlayServices");
    }
}
