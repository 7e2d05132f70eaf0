/*
 * Checks the shared record of which named parts of the resources have arrived. A part nobody
 * declared counts as present; a declared one is missing until markArrived, which completes its
 * progress, clears its failure and runs the work queued with whenPresent. Waiting and retrying are
 * passed on to handlers while the part is missing. Since the record is shared, the fixture resets
 * it before and after each test.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/resource/ResourceParts.h"

namespace engine {
namespace {

class ResourcePartsTest : public ::testing::Test {
protected:
    void SetUp() override { parts().reset(); }
    void TearDown() override { parts().reset(); }
    static ResourceParts& parts() { return ResourceParts::shared(); }
};

TEST_F(ResourcePartsTest, WithNothingDeclaredEveryPartIsPresentAndNothingWaits) {
    std::vector<std::string> asked;
    parts().setWaitHandler([&](const std::string& name) { asked.push_back(name); });
    int ran = 0;
    parts().whenPresent("play", [&] { ++ran; });
    parts().wait("play");
    EXPECT_TRUE(parts().isPresent("play"));
    EXPECT_EQ(parts().progress("play"), 1.0f);
    EXPECT_EQ(ran, 1) << "at once";
    EXPECT_TRUE(asked.empty()) << "nobody waits for a part that is there";
}

TEST_F(ResourcePartsTest, ADeclaredPartIsMissingUntilItArrivesThenWhatWaitedRunsOnceInOrder) {
    parts().declare("menu");
    parts().declare("play");
    std::vector<std::string> ran;
    parts().whenPresent("play", [&] { ran.push_back("sheets"); });
    // Work may register more work for the same part while it runs, so the queue must cope with
    // being used during its own run.
    parts().whenPresent("play", [&] {
        ran.push_back("second");
        // Asking again while the part's work runs: it is present by now.
        parts().whenPresent("play", [&] { ran.push_back("nested"); });
    });
    EXPECT_FALSE(parts().isPresent("play"));
    EXPECT_TRUE(parts().isPresent("splash")) << "not declared";

    parts().markArrived("menu");
    EXPECT_TRUE(ran.empty()) << "another part arriving runs nothing of this one";
    parts().markArrived("play");
    // The second arrival must not run the work again; the three entries below are from the first
    // alone.
    parts().markArrived("play");
    EXPECT_EQ(ran, (std::vector<std::string>{"sheets", "second", "nested"}));
    EXPECT_TRUE(parts().isPresent("play"));
    parts().declare("play");
    EXPECT_TRUE(parts().isPresent("play")) << "declaring an arrived part again changes nothing";
}

TEST_F(ResourcePartsTest, ProgressIsAFractionThatArrivalCompletes) {
    parts().declare("play");
    // Values outside 0 to 1 are clamped: -0.5 becomes 0 and 3 becomes 1. NaN needs its own care,
    // as every ordered comparison with it is false and a plain clamp lets it through; it counts as
    // 0.
    const std::vector<std::pair<float, float>> cases = {
        {0.25f, 0.25f}, {0, 0}, {1, 1}, {-0.5f, 0}, {3, 1}, {std::nanf(""), 0}, {0.75f, 0.75f}};
    for (const auto& [given, kept] : cases) {
        parts().setProgress("play", given);
        EXPECT_EQ(parts().progress("play"), kept) << given;
    }
    parts().markArrived("play");
    parts().setProgress("play", 0.1f);
    EXPECT_EQ(parts().progress("play"), 1.0f) << "a late report does not undo the arrival";
}

TEST_F(ResourcePartsTest, AFailureIsKeptUntilTheRetryOrTheArrivalAndWaitingTellsThePlatform) {
    std::vector<std::string> asked;
    std::vector<std::string> retried;
    parts().setWaitHandler([&](const std::string& name) { asked.push_back(name); });
    parts().setRetryHandler([&](const std::string& name) { retried.push_back(name); });
    parts().declare("play");

    parts().setProgress("play", 0.5f);
    parts().markFailed("play", "the connection broke");
    EXPECT_EQ(parts().failure("play"), "the connection broke");
    // A failure keeps the progress reached so far.
    EXPECT_EQ(parts().progress("play"), 0.5f);
    parts().wait("play");
    EXPECT_EQ(asked, std::vector<std::string>{"play"});

    parts().retry("play");
    EXPECT_EQ(retried, std::vector<std::string>{"play"});
    // Retrying clears the message as well as calling the handler; an empty string means that there
    // is no failure.
    EXPECT_EQ(parts().failure("play"), "");

    // Because empty means no failure, a failure reported without text must be given some.
    parts().markFailed("play", "");
    EXPECT_FALSE(parts().failure("play").empty()) << "a failure without words still shows as one";
    parts().markArrived("play");
    EXPECT_EQ(parts().failure("play"), "");
    parts().retry("play");
    parts().wait("play");
    // An undeclared part is present, so a failure reported for it is dropped.
    parts().markFailed("splash", "never declared");
    EXPECT_EQ(retried.size(), 1u) << "nothing to retry once it is here";
    EXPECT_EQ(asked.size(), 1u);
    EXPECT_EQ(parts().failure("splash"), "");
}

}  // namespace
}  // namespace engine
