#include "JavaHost.h"
#include "engine/bridge/HostBridge.h"
#include "game/host/NativeHelper.h"

namespace {

// The second Java host declares logFirebaseAnalyticsEvent with an int where the game's
// descriptor has a long: the one mistake a device would only show by silence.
class MissingMethod : public jnitest::JvmTest {
protected:
    MissingMethod() : JvmTest(jnitest::HostKind::MISSING_METHOD) {}
};

TEST_F(MissingMethod, TheCallIsANoOpWithNothingPendingAndTheOthersStillWork) {
    engine::HostBridge::shared().clearRecordedCalls();
    NativeHelper::logFirebaseAnalyticsEvent("Endless_Hard", "score", 7);
    EXPECT_FALSE(jnitest::env()->ExceptionCheck());
    NativeHelper::shareNow("after");
    NativeHelper::logFirebaseAnalyticsEvent("Endless_Hard", "score", 8);
    NativeHelper::submitScore(0, 2.5f);

    EXPECT_EQ(jnitest::takeCalls(), "shareNow(\"after\")\nsubmitScore(0, 2.5f)");
    const auto& recorded = engine::HostBridge::shared().recordedCalls();
    ASSERT_EQ(recorded.size(), 4u);
    EXPECT_FALSE(recorded[0].delivered);
    EXPECT_TRUE(recorded[1].delivered);
    EXPECT_FALSE(recorded[2].delivered);
    EXPECT_TRUE(recorded[3].delivered);
}

}  // namespace
