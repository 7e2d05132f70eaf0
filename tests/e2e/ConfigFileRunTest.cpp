/*
 * Runs the program twice on one data directory with a config.json and reads the frame size off the
 * screenshot: the file's screen applies first, then --screen wins over it.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "OvivolleyRun.h"

// config.json in the data directory given by --data-dir, as a player keeps it.
namespace e2e {
namespace {

TEST(ConfigFileRun, TheFilesScreenSizesTheHeadlessFrameUnlessTheCommandLineGivesOne) {
    TempDir dir;
    // The folder is made by hand because config.json must be in it before the program's first
    // start.
    std::filesystem::create_directories(dir.file("data"));
    writeFile(dir.file("data/config.json"), R"({"screen": "768x1024", "logLevel": "warn"})");
    writeFile(dir.file("script.txt"), "frames 2\nscreenshot " + dir.file("shot.png") + "\n");
    const std::vector<std::string> args = {"--headless",           "--no-service", "--script",
                                           dir.file("script.txt"), "--data-dir",   dir.file("data")};

    RunResult result = runOvivolley(args);
    ASSERT_EQ(result.status, 0) << result.errorOutput;
    Picture shot = decodePng(dir.file("shot.png"));
    EXPECT_EQ(shot.width, 768);
    EXPECT_EQ(shot.height, 1024);

    // config.json still says 768x1024 in this run, so a 360x640 picture can come only from the
    // option.
    std::vector<std::string> withScreen = args;
    withScreen.insert(withScreen.end(), {"--screen", "360x640"});
    result = runOvivolley(withScreen);
    ASSERT_EQ(result.status, 0) << result.errorOutput;
    shot = decodePng(dir.file("shot.png"));
    EXPECT_EQ(shot.width, 360);
    EXPECT_EQ(shot.height, 640);
}

}  // namespace
}  // namespace e2e
