/*
 * Calls the operations of NativeHelper against a Java host in a live JVM and compares the text
 * that host recorded with what each call should have delivered. A call goes from NativeHelper
 * through JNI into the host, which adds one line to its record; takeCalls hands that record over
 * and empties it, so every comparison starts from nothing. The device id is static state shared by
 * the tests, so the fixture empties it around them.
 */
#include <functional>
#include <string>

#include "JavaHost.h"
#include "game/host/NativeHelper.h"

namespace {

using jnitest::takeCalls;

class HostCalls : public jnitest::JvmTest {
protected:
    HostCalls() : JvmTest(jnitest::HostKind::FULL) {}
    void SetUp() override {
        JvmTest::SetUp();
        // An id left by an earlier test would be answered from the cache, and Java would not be
        // asked at all.
        NativeHelper::_strDeviceId.clear();
    }
    void TearDown() override {
        jnitest::answerDeviceId(std::nullopt);
        NativeHelper::_strDeviceId.clear();
        JvmTest::TearDown();
    }
};

// A share text with Vietnamese letters and an egg outside the BMP (a surrogate pair in Java).
constexpr const char* kShareText = "Tôi đạt 1.234 điểm 🥚!";
constexpr const char* kShareTextRecorded = R"("T\u00f4i \u0111\u1ea1t 1.234 \u0111i\u1ec3m \ud83e\udd5a!")";

struct Operation {
    std::function<void()> run;
    std::string recorded;  // the Java host's record of the call
};

TEST_F(HostCalls, EveryOperationReachesItsJavaMethodWithItsArguments) {
    // A std::string, so that the table can join it to literals with +.
    const std::string share = kShareTextRecorded;
    const Operation operations[] = {
        {[] { NativeHelper::openURL("https://ovivolley.example/app?x=1&y=é"); },
         R"(openURL("https://ovivolley.example/app?x=1&y=\u00e9"))"},
        {[] { NativeHelper::showRateApp(""); }, R"(showRateApp(""))"},
        {[] { NativeHelper::shareAppLinkOnFaceBook("https://not/passed"); }, "shareAppLinkOnFaceBook()"},
        {[] { NativeHelper::postToTwitter(kShareText); }, "postToTwitter(" + share + ")"},
        {[] { NativeHelper::shareNow(kShareText); }, "shareNow(" + share + ")"},
        {[] { NativeHelper::requestGetGameData("data"); }, R"(requestGetGameData("data"))"},
        {[] { NativeHelper::saveRemoteToken(); }, "saveRemoteToken()"},
        {[] { NativeHelper::saveStringValueForKey("token", "a\"b\\c"); },
         R"(saveStringValueForKey("token", "a\u0022b\u005cc"))"},
        {[] { NativeHelper::saveEncryptGameData("data", "QUJD+/=="); },
         R"(saveEncryptGameData("data", "QUJD+/=="))"},
        {[] { NativeHelper::loadImageFromUrl("https://cdn/p.png"); },
         R"(loadImageFromUrl("https://cdn/p.png"))"},
        {[] { NativeHelper::requestRemoteConfig(); }, "requestRemoteConfig()"},
        {[] { NativeHelper::setShowAdsPosition(true); }, "setShowAdsPosition(true)"},
        {[] { NativeHelper::setShowAdsPosition(false); }, "setShowAdsPosition(false)"},
        {[] { NativeHelper::showInterstitialAds(); }, "showInterstitialAds()"},
        {[] { NativeHelper::checkForInterstitialShowStatus(true); }, "checkForInterstitialShowStatus(true)"},
        {[] { NativeHelper::showRewardedVideo(); }, "showRewardedVideo()"},
        {[] { NativeHelper::submitScore(0, 1234.567f); }, "submitScore(0, 1234.567f)"},
        // The smallest float would not survive a trip through a double-typed argument slot.
        {[] { NativeHelper::submitScore(1, 1.4e-45f); }, "submitScore(1, 1.4E-45f)"},
        {[] { NativeHelper::showLeaderBoard(0); }, "showLeaderBoard(0)"},
        {[] { NativeHelper::logFirebaseAnalyticsEvent("Endless_Hard", "score", -1); },
         R"(logFirebaseAnalyticsEvent("Endless_Hard", "score", -1L))"},
        {[] { NativeHelper::logFirebaseAnalyticsEvent("e", "i", 1L << 40); },
         R"(logFirebaseAnalyticsEvent("e", "i", 1099511627776L))"},
        {[] { NativeHelper::logInToGamePlayServices(); }, "logInToGamePlayServices()"},
        {[] { NativeHelper::getDeviceID(); }, "getDeviceID()"},
        // Bytes that are no UTF-8 (a stray byte, a sequence cut short) arrive as U+FFFD.
        {[] { NativeHelper::shareNow("a\xff b \xe1\xba"); }, R"(shareNow("a\ufffd b \ufffd\ufffd"))"},
    };
    for (const Operation& operation : operations) {
        SCOPED_TRACE(operation.recorded);
        operation.run();
        // An operation that called Java twice, or called a second method, would leave an extra
        // line and fail here.
        EXPECT_EQ(takeCalls(), operation.recorded);
    }
}

TEST_F(HostCalls, ManyCallsLeaveNoLocalReferenceBehind) {
    // Far past the JVM's planned 32 local references: a leak of one string per call would make
    // -Xcheck:jni warn, which the fixture catches.
    for (int i = 0; i < 100; ++i) {
        // Each pass hands Java four strings. This thread never returns to Java, so nothing would
        // free leaked references: 100 passes would hold 400.
        NativeHelper::saveStringValueForKey("key", "value");
        NativeHelper::logFirebaseAnalyticsEvent("event", "item", i);
    }
    jnitest::answerDeviceId(u"device");
    for (int i = 0; i < 100; ++i) {
        // Without this only the first pass would reach Java, and the returned string would be
        // tested once.
        NativeHelper::_strDeviceId.clear();
        NativeHelper::getDeviceID();
    }
    EXPECT_EQ(NativeHelper::getDeviceID(), "device");
}

TEST_F(HostCalls, DeviceIdIsAskedOnceAfterAnAnswerAndAgainAfterANullOne) {
    EXPECT_EQ(NativeHelper::getDeviceID(), "");
    EXPECT_EQ(NativeHelper::getDeviceID(), "");
    // A null answer becomes an empty id, which does not count as cached, so both reads reached
    // Java.
    EXPECT_EQ(takeCalls(), "getDeviceID()\ngetDeviceID()");

    // The egg is two UTF-16 units here and must come back as one four-byte UTF-8 sequence, not as
    // two encoded surrogates.
    jnitest::answerDeviceId(u"id-\u00e9\U0001F95A");
    EXPECT_EQ(NativeHelper::getDeviceID(), "id-é🥚");
    // Java would now answer differently, so getting the old id again proves that it came from the
    // cache.
    jnitest::answerDeviceId(u"another");
    EXPECT_EQ(NativeHelper::getDeviceID(), "id-é🥚");
    EXPECT_EQ(takeCalls(), "getDeviceID()");
}

TEST_F(HostCalls, AHostMethodThatThrowsLeavesNothingPending) {
    jnitest::throwFrom("shareNow");
    NativeHelper::shareNow("x");
    EXPECT_FALSE(jnitest::env()->ExceptionCheck());
    NativeHelper::showRewardedVideo();
    // The host records a call before it throws, and the call after the exception still arrives.
    EXPECT_EQ(takeCalls(), "shareNow(\"x\")\nshowRewardedVideo()");

    jnitest::throwFrom("getDeviceID");
    // With an answer ready, an empty id can only be the result of the exception.
    jnitest::answerDeviceId(u"never-seen");
    EXPECT_EQ(NativeHelper::getDeviceID(), "");
    EXPECT_FALSE(jnitest::env()->ExceptionCheck());
    takeCalls();
}

}  // namespace
