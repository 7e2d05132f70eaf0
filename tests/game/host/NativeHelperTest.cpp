/*
 * Checks that each NativeHelper operation reaches the Java host as the right method, descriptor
 * and arguments, and that the calls do no harm when the host does not answer. A registry backend
 * takes the place of the host: tests register methods on it, and calls go from NativeHelper
 * through the shared HostBridge, which also records them and whether they were delivered. The
 * device id is the one answer that is cached, so it has tests of its own and is cleared around
 * each test.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/bridge/HostBridge.h"
#include "engine/bridge/RegistryHostBackend.h"
#include "game/host/NativeHelper.h"

namespace {

using engine::HostValue;
using Args = std::vector<HostValue>;

// Written with slashes, as JNI names classes. Methods are registered and looked up under this
// name, so it must match the one NativeHelper uses.
constexpr const char* kHost = "games/core/CoreActivity";

// One row of the table: `run` makes the call, and the method, signature and arguments are what the
// host must then receive. `what` only labels failures.
struct HostCall {
    const char* what;
    std::function<void()> run;
    const char* method;
    const char* signature;
    Args args;
};

// Every operation with the method, descriptor and arguments the Java host declares.
std::vector<HostCall> everyOperation() {
    using S = std::string;
    return {
        {"getDeviceID", [] { NativeHelper::getDeviceID(); }, "getDeviceID", "()Ljava/lang/String;", {}},
        {"openURL",
         [] { NativeHelper::openURL("https://a/b"); },
         "openURL",
         "(Ljava/lang/String;)V",
         {S("https://a/b")}},
        {"showRateApp",
         [] { NativeHelper::showRateApp(""); },
         "showRateApp",
         "(Ljava/lang/String;)V",
         {S("")}},
        {"shareAppLinkOnFaceBook",
         [] { NativeHelper::shareAppLinkOnFaceBook("https://link"); },
         "shareAppLinkOnFaceBook",
         "()V",
         {}},
        {"postToTwitter",
         [] { NativeHelper::postToTwitter("t"); },
         "postToTwitter",
         "(Ljava/lang/String;)V",
         {S("t")}},
        {"shareNow", [] { NativeHelper::shareNow("s"); }, "shareNow", "(Ljava/lang/String;)V", {S("s")}},
        {"requestGetGameData",
         [] { NativeHelper::requestGetGameData("data"); },
         "requestGetGameData",
         "(Ljava/lang/String;)V",
         {S("data")}},
        {"saveRemoteToken", [] { NativeHelper::saveRemoteToken(); }, "saveRemoteToken", "()V", {}},
        {"saveStringValueForKey",
         [] { NativeHelper::saveStringValueForKey("k", "v"); },
         "saveStringValueForKey",
         "(Ljava/lang/String;Ljava/lang/String;)V",
         {S("k"), S("v")}},
        {"saveEncryptGameData",
         [] { NativeHelper::saveEncryptGameData("data", "QUJD"); },
         "saveEncryptGameData",
         "(Ljava/lang/String;Ljava/lang/String;)V",
         {S("data"), S("QUJD")}},
        {"loadImageFromUrl",
         [] { NativeHelper::loadImageFromUrl("u"); },
         "loadImageFromUrl",
         "(Ljava/lang/String;)V",
         {S("u")}},
        {"requestRemoteConfig",
         [] { NativeHelper::requestRemoteConfig(); },
         "requestRemoteConfig",
         "()V",
         {}},
        {"setShowAdsPosition",
         [] { NativeHelper::setShowAdsPosition(true); },
         "setShowAdsPosition",
         "(Z)V",
         {true}},
        {"showInterstitialAds",
         [] { NativeHelper::showInterstitialAds(); },
         "showInterstitialAds",
         "()V",
         {}},
        {"checkForInterstitialShowStatus",
         [] { NativeHelper::checkForInterstitialShowStatus(false); },
         "checkForInterstitialShowStatus",
         "(Z)V",
         {false}},
        {"showRewardedVideo", [] { NativeHelper::showRewardedVideo(); }, "showRewardedVideo", "()V", {}},
        {"submitScore",
         [] { NativeHelper::submitScore(1, 12.75f); },
         "submitScore",
         "(IF)V",
         {int32_t{1}, 12.75f}},
        {"showLeaderBoard",
         [] { NativeHelper::showLeaderBoard(0); },
         "showLeaderBoard",
         "(I)V",
         {int32_t{0}}},
        {"logFirebaseAnalyticsEvent",
         [] { NativeHelper::logFirebaseAnalyticsEvent("score_Endless_Hard", "score", -1); },
         "logFirebaseAnalyticsEvent",
         "(Ljava/lang/String;Ljava/lang/String;J)V",
         {S("score_Endless_Hard"), S("score"), int64_t{-1}}},
        {"logInToGamePlayServices",
         [] { NativeHelper::logInToGamePlayServices(); },
         "logInToGamePlayServices",
         "()V",
         {}},
    };
}

// Each test gets a new backend with no methods registered, so a call is delivered only if the test
// itself registered its method.
class NativeHelperCalls : public testing::Test {
protected:
    void SetUp() override {
        // The id is kept in a static member. One left over from another test would be returned at
        // once and the host would never be asked.
        NativeHelper::_strDeviceId.clear();
        engine::HostBridge::shared().clearRecordedCalls();
        auto backend = std::make_unique<engine::RegistryHostBackend>();
        // The raw pointer is taken before ownership moves to the bridge. It is valid only until
        // the backend is replaced or removed.
        host = backend.get();
        engine::HostBridge::shared().setBackend(std::move(backend));
    }
    void TearDown() override {
        // The registered handlers capture locals of the test by reference, so the backend must not
        // stay in place for whatever runs next.
        engine::HostBridge::shared().setBackend(nullptr);
        engine::HostBridge::shared().clearRecordedCalls();
        NativeHelper::_strDeviceId.clear();
    }

    engine::RegistryHostBackend* host = nullptr;
};

TEST_F(NativeHelperCalls, EachOperationCallsItsHostMethodWithItsSignatureAndArguments) {
    const std::vector<HostCall> calls = everyOperation();
    // Guards the table's size. A new operation needs a row above, this count raised, and the total
    // in the next test raised with it.
    ASSERT_EQ(calls.size(), 20u);
    std::vector<std::pair<std::string, Args>> received;
    for (const HostCall& call : calls) {
        const std::string method = call.method;
        // A descriptor ends with its return type: "()Ljava/lang/String;" ends in a semicolon and
        // returns text, while "(Ljava/lang/String;)V" ends in V and returns nothing, although it
        // takes text.
        const bool givesText = std::string(call.signature).back() == ';';
        // The name and the flag are captured by value because they end with this loop pass, while
        // the handlers run in the next loop. `received` lives as long as the test and can be
        // captured by reference.
        host->registerMethod(kHost, call.method, call.signature,
                             [&received, method, givesText](const Args& args) {
                                 received.emplace_back(method, args);
                                 return givesText ? HostValue{std::string("device-1")} : HostValue{};
                             });
    }
    for (const HostCall& call : calls) {
        SCOPED_TRACE(call.what);
        // Both records are emptied before each call, so a size of 1 proves that the operation made
        // exactly one host call and no extra one.
        received.clear();
        engine::HostBridge::shared().clearRecordedCalls();
        call.run();
        ASSERT_EQ(received.size(), 1u);
        EXPECT_EQ(received[0].first, call.method);
        EXPECT_EQ(received[0].second, call.args);
        const auto& recorded = engine::HostBridge::shared().recordedCalls();
        ASSERT_EQ(recorded.size(), 1u);
        EXPECT_EQ(recorded[0].className, kHost);
        EXPECT_EQ(recorded[0].methodName, call.method);
        EXPECT_EQ(recorded[0].signature, call.signature);
        EXPECT_EQ(recorded[0].args, call.args);
        EXPECT_TRUE(recorded[0].delivered);
    }
}

TEST_F(NativeHelperCalls, AMissingMethodIsANoOp) {
    int other = 0;
    // The same name under another descriptor is a different method.
    host->registerMethod(kHost, "submitScore", "(II)V", [&](const Args&) {
        ++other;
        return HostValue{};
    });
    for (const HostCall& call : everyOperation()) call.run();
    EXPECT_EQ(other, 0);
    EXPECT_EQ(NativeHelper::getDeviceID(), "");
    const auto& recorded = engine::HostBridge::shared().recordedCalls();
    // 20 calls from the table and one more getDeviceID. That last one is recorded too because the
    // first attempt gave no id and so nothing was cached. Undelivered calls are recorded as well.
    ASSERT_EQ(recorded.size(), 21u);
    for (const auto& call : recorded) EXPECT_FALSE(call.delivered) << call.methodName;

    // Goes one step further and removes the backend altogether: the calls must still return, and a
    // text result is empty.
    engine::HostBridge::shared().setBackend(nullptr);
    NativeHelper::showRewardedVideo();
    EXPECT_EQ(NativeHelper::getDeviceID(), "");
}

TEST_F(NativeHelperCalls, DeviceIdIsAskedUntilTheHostGivesOne) {
    // The four answers are used in order. The first two are not kept, so the helper asks again;
    // the third is cached, so the fourth call repeats "id-42" and "id-43" is never handed out.
    // That is why the host is asked three times for four calls.
    std::vector<HostValue> answers = {HostValue{}, HostValue{std::string()}, HostValue{std::string("id-42")},
                                      HostValue{std::string("id-43")}};
    size_t asked = 0;
    host->registerMethod(kHost, "getDeviceID", "()Ljava/lang/String;",
                         [&](const Args&) { return answers[asked++]; });
    EXPECT_EQ(NativeHelper::getDeviceID(), "");  // null answer
    EXPECT_EQ(NativeHelper::getDeviceID(), "");  // empty answer
    EXPECT_EQ(NativeHelper::getDeviceID(), "id-42");
    EXPECT_EQ(NativeHelper::getDeviceID(), "id-42");
    EXPECT_EQ(asked, 3u);
}

// A null C string must be turned into an empty text before it reaches the host, and the argument
// after it must keep its place.
TEST_F(NativeHelperCalls, NullTextsReachTheHostAsEmptyTexts) {
    Args got;
    host->registerMethod(kHost, "saveStringValueForKey", "(Ljava/lang/String;Ljava/lang/String;)V",
                         [&](const Args& args) {
                             got = args;
                             return HostValue{};
                         });
    NativeHelper::saveStringValueForKey(nullptr, "v");
    EXPECT_EQ(got, (Args{std::string(), std::string("v")}));
}

}  // namespace
