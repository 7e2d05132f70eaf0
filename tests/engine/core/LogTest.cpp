// Which diagnostics reach standard error at each log level, and that a sink still gets them all.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"

namespace engine {
namespace {

class LogLevels : public ::testing::Test {
protected:
    // The level is shared by the whole process, so it goes back to the default that the first test
    // expects to find.
    void TearDown() override { setLogLevel(LogLevel::WARN); }

    // Sends one message at each level and returns what reached standard error. The call without a
    // level counts as a warning: it is shown at WARN but not at ERROR.
    static std::string shownAt(LogLevel level) {
        setLogLevel(level);
        ::testing::internal::CaptureStderr();
        logAt(LogLevel::ERROR, "e");
        log("w");
        logAt(LogLevel::INFO, "i");
        logAt(LogLevel::DEBUG, "d %d", 4);
        return ::testing::internal::GetCapturedStderr();
    }
};

TEST_F(LogLevels, StandardErrorShowsTheLevelAndWhatIsWorse) {
    EXPECT_EQ(getLogLevel(), LogLevel::WARN) << "the default";
    EXPECT_EQ(shownAt(LogLevel::ERROR), "e\n");
    EXPECT_EQ(shownAt(LogLevel::WARN), "e\nw\n");
    EXPECT_EQ(shownAt(LogLevel::INFO), "e\nw\ni\n");
    EXPECT_EQ(shownAt(LogLevel::DEBUG), "e\nw\ni\nd 4\n");
}

TEST_F(LogLevels, ASinkGetsEveryLineWhateverTheLevel) {
    std::vector<std::string> lines;
    setLogSink([&](const std::string& line) { lines.push_back(line); });
    setLogLevel(LogLevel::ERROR);
    log("w");
    logAt(LogLevel::DEBUG, "d");
    // The sink refers to the local list, so it must be taken out before the test returns.
    setLogSink(nullptr);
    // The sink gets the bare text, without the newline seen on standard error.
    EXPECT_EQ(lines, (std::vector<std::string>{"w", "d"}));
}

TEST(LogLevelNames, AreTheFourWords) {
    EXPECT_EQ(parseLogLevel("error"), LogLevel::ERROR);
    EXPECT_EQ(parseLogLevel("warn"), LogLevel::WARN);
    EXPECT_EQ(parseLogLevel("info"), LogLevel::INFO);
    EXPECT_EQ(parseLogLevel("debug"), LogLevel::DEBUG);
    // Names must match exactly: capitals, longer forms and the empty string give no level.
    for (const char* name : {"", "WARN", "warning", "trace"}) EXPECT_FALSE(parseLogLevel(name)) << name;
}

}  // namespace
}  // namespace engine
