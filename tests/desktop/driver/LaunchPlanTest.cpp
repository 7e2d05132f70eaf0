// config.json as the launch applies it: under the command line, its warnings at its own level.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "desktop/driver/LaunchPlan.h"
#include "engine/core/Log.h"

namespace driver {
namespace {

namespace fs = std::filesystem;

// Each test runs the launch preparation against its own scratch folder, named after the test and
// the process id. The plan and status members hold the outcome of the latest launch.
class LaunchPlanTest : public ::testing::Test {
protected:
    void SetUp() override {
        _root = fs::path(::testing::TempDir()) /
                ("ovivolley-launch-" +
                 std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "-" +
                 std::to_string(::getpid()));
        // The resource folder exists for each launch, while the data folder appears only when a
        // test writes into it.
        fs::create_directories(_root / "resources");
    }
    void TearDown() override {
        // A launch sets the log level for the whole process, so it is put back for the tests that
        // follow.
        engine::setLogLevel(engine::LogLevel::WARN);
        fs::remove_all(_root);
    }
    void writeConfig(const std::string& text) {
        fs::create_directories(_root / "data");
        std::ofstream(_root / "data" / "config.json") << text;
    }
    // The launch with `args` after the data and resource directories; its standard error.
    std::string launch(std::vector<std::string> args) {
        // Puts the program name and the two directory options in front, so a test passes just the
        // arguments it is about.
        args.insert(args.begin(), {"ovivolley", "--data-dir", (_root / "data").string(), "--resources",
                                   (_root / "resources").string()});
        // The pointers refer to the strings in args, so args must not change once they are
        // collected. The vector is a by-value parameter and outlives the call.
        std::vector<char*> argv;
        for (std::string& arg : args) argv.push_back(arg.data());
        ::testing::internal::CaptureStderr();
        // The plan is filled in place. A status of -1 is what the tests expect when the game
        // should go on to start.
        status = prepareLaunch(static_cast<int>(argv.size()), argv.data(), "", plan);
        return ::testing::internal::GetCapturedStderr();
    }

    LaunchPlan plan;
    int status = 0;
    fs::path _root;
};

TEST_F(LaunchPlanTest, TheCommandLineWinsOverTheFileWhichFillsInTheRest) {
    writeConfig(R"({"screen": "768x1024", "fullscreen": true, "logLevel": "error",
                    "keys": {"fire": ["Space"]}})");
    EXPECT_EQ(launch({}), "");
    ASSERT_EQ(status, -1);
    EXPECT_EQ(plan.options.screenWidth, 768);
    EXPECT_EQ(plan.options.screenHeight, 1024);
    EXPECT_TRUE(plan.options.fullscreen);
    EXPECT_EQ(plan.options.logLevel, "error");
    EXPECT_EQ(plan.keyBindings, (std::map<std::string, std::vector<std::string>>{{"fire", {"Space"}}}));

    // The plan is a member and keeps its values between launches. A fresh one ensures that what is
    // checked next comes from the second launch.
    plan = LaunchPlan();
    launch({"--screen", "360x640", "--log-level", "info"});
    ASSERT_EQ(status, -1);
    EXPECT_EQ(plan.options.screenWidth, 360);
    EXPECT_EQ(plan.options.screenHeight, 640);
    EXPECT_EQ(plan.options.logLevel, "info");
    EXPECT_EQ(engine::getLogLevel(), engine::LogLevel::INFO);
    EXPECT_TRUE(plan.options.fullscreen);  // not on the command line: the file's
}

TEST_F(LaunchPlanTest, WarningsShowAtTheLevelTheFileOrTheCommandLineSets) {
    // One file serves both halves: its bad screen size deserves a warning, and its own log level
    // of error hides that warning. The level must therefore be applied before the warnings are
    // shown.
    writeConfig(R"({"logLevel": "error", "screen": "huge"})");
    EXPECT_EQ(launch({}), "");
    EXPECT_EQ(status, -1);
    EXPECT_EQ(engine::getLogLevel(), engine::LogLevel::ERROR);

    // The command line raises the level over the file's, and the same warning now appears.
    const std::string shown = launch({"--log-level", "warn"});
    EXPECT_EQ(status, -1);
    EXPECT_NE(shown.find("config.json: \"screen\" wants WIDTHxHEIGHT"), std::string::npos) << shown;
    // Exactly one line break means one warning and nothing else on standard error.
    EXPECT_EQ(std::count(shown.begin(), shown.end(), '\n'), 1) << shown;
    // The rejected size leaves the option unset instead of half filled.
    EXPECT_FALSE(plan.options.screenWidth);
}

TEST_F(LaunchPlanTest, AFileThatCannotBeReadIsOneWarningAndTheGameStillStarts) {
    // A directory under that name exists but cannot be read as a file, and it fails this way
    // whatever the user's permissions.
    fs::create_directories(_root / "data" / "config.json");  // a directory in the file's place
    const std::string shown = launch({});
    EXPECT_EQ(status, -1);
    EXPECT_NE(shown.find("config.json: cannot be read (a directory, not a regular file)"), std::string::npos)
        << shown;

    // Absence is the normal state of a first start, so it must stay silent, unlike the unreadable
    // case above.
    fs::remove_all(_root / "data" / "config.json");  // no file at all is no news
    EXPECT_EQ(launch({}), "");
    EXPECT_EQ(status, -1);
}

}  // namespace
}  // namespace driver
