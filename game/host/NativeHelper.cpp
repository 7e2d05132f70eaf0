/*
 * Forwards the game's requests to static methods of the host class, each named by a method name
 * and a JNI signature. All calls pass through callHost, and text arguments go through text()
 * first. Only the device identity uses the value a call returns, and it is cached in a static
 * member.
 */
#include "game/host/NativeHelper.h"

#include <cstdint>
#include <vector>

#include "engine/bridge/HostBridge.h"

std::string NativeHelper::_strDeviceId;

namespace {

// A JNI signature lists the parameter types in parentheses, then the return type: V is void, Z a
// boolean. It must match the Java declaration exactly, because the method is looked up by name and
// signature together.
constexpr const char* kVoid = "()V";
constexpr const char* kText = "(Ljava/lang/String;)V";
constexpr const char* kTwoTexts = "(Ljava/lang/String;Ljava/lang/String;)V";
constexpr const char* kFlag = "(Z)V";

engine::HostValue callHost(const char* method, const char* signature,
                           const std::vector<engine::HostValue>& args = {}) {
    return engine::HostBridge::shared().call(NativeHelper::HOST_CLASS, method, signature, args);
}

// A null text reaches the host as an empty one rather than as no string at all.
engine::HostValue text(const char* value) {
    // Constructing a std::string from a null pointer is undefined behaviour, so null is replaced
    // before the conversion.
    return std::string(value ? value : "");
}

}  // namespace

std::string NativeHelper::getDeviceID() {
    if (_strDeviceId.empty()) {
        engine::HostValue answer = callHost("getDeviceID", "()Ljava/lang/String;");
        // An answer that holds no text leaves the cache empty, so this call returns an empty
        // string and the next one asks the host again.
        if (const auto* id = std::get_if<std::string>(&answer)) _strDeviceId = *id;
    }
    return _strDeviceId;
}

void NativeHelper::openURL(const char* url) {
    callHost("openURL", kText, {text(url)});
}

void NativeHelper::showRateApp(const char* value) {
    callHost("showRateApp", kText, {text(value)});
}

void NativeHelper::shareAppLinkOnFaceBook(const char*) {
    // The signature has no parameters, so the argument list must stay empty.
    callHost("shareAppLinkOnFaceBook", kVoid);
}

void NativeHelper::postToTwitter(const char* value) {
    callHost("postToTwitter", kText, {text(value)});
}

void NativeHelper::shareNow(const char* value) {
    callHost("shareNow", kText, {text(value)});
}

void NativeHelper::requestGetGameData(const char* key) {
    callHost("requestGetGameData", kText, {text(key)});
}

void NativeHelper::saveRemoteToken() {
    callHost("saveRemoteToken", kVoid);
}

void NativeHelper::saveStringValueForKey(const char* key, const char* value) {
    // Key and value have the same type, so the signature cannot reveal a swap; the key must come
    // first.
    callHost("saveStringValueForKey", kTwoTexts, {text(key), text(value)});
}

void NativeHelper::saveEncryptGameData(const char* key, const char* data) {
    callHost("saveEncryptGameData", kTwoTexts, {text(key), text(data)});
}

void NativeHelper::loadImageFromUrl(const char* url) {
    callHost("loadImageFromUrl", kText, {text(url)});
}

void NativeHelper::requestRemoteConfig() {
    callHost("requestRemoteConfig", kVoid);
}

void NativeHelper::setShowAdsPosition(bool flag) {
    callHost("setShowAdsPosition", kFlag, {flag});
}

void NativeHelper::showInterstitialAds() {
    callHost("showInterstitialAds", kVoid);
}

void NativeHelper::checkForInterstitialShowStatus(bool due) {
    callHost("checkForInterstitialShowStatus", kFlag, {due});
}

void NativeHelper::showRewardedVideo() {
    callHost("showRewardedVideo", kVoid);
}

void NativeHelper::submitScore(int board, float score) {
    callHost("submitScore", "(IF)V", {static_cast<int32_t>(board), score});
}

void NativeHelper::showLeaderBoard(int board) {
    callHost("showLeaderBoard", "(I)V", {static_cast<int32_t>(board)});
}

void NativeHelper::logFirebaseAnalyticsEvent(const char* event, const char* item, int64_t value) {
    // J is a Java long, hence the 64-bit value; a null event or item is sent as an empty text.
    callHost("logFirebaseAnalyticsEvent", "(Ljava/lang/String;Ljava/lang/String;J)V",
             {text(event), text(item), static_cast<int64_t>(value)});
}

void NativeHelper::logInToGamePlayServices() {
    callHost("logInToGamePlayServices", kVoid);
}
