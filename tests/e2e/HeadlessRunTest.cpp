/*
 * Starts the real program on short scripts and judges it from outside, by its exit status, error
 * output, JSON dumps, screenshots and the files it leaves. The fixture writes the script into a
 * temporary directory and puts the program's data directory beneath it, while dumps and pictures
 * go beside that directory. Runs within one test share the data, so a test that needs a fresh
 * start removes it between runs. Tests that need their own environment or bare options call the
 * runner directly.
 */
#include <gtest/gtest.h>
#include <json/value.h>

#include <cstdlib>
#include <filesystem>

#include "OvivolleyRun.h"

namespace e2e {
namespace {

class HeadlessRun : public ::testing::Test {
protected:
    // Runs `script` headless in a fresh data directory; extra arguments after.
    RunResult run(const std::string& script, std::vector<std::string> extra = {}) {
        writeFile(dir.file("script.txt"), script);
        std::vector<std::string> args = {"--headless", "--script", dir.file("script.txt"), "--data-dir",
                                         dir.file("data")};
        args.insert(args.end(), extra.begin(), extra.end());
        return runOvivolley(args);
    }
    // GoogleTest builds a new fixture for each test, so no files pass from one test to another;
    // several runs in one test overwrite the same script.txt.
    TempDir dir;
};

TEST_F(HeadlessRun, TheSameSeedReplaysByteForByte) {
    const std::string out = dir.path();
    // The round number goes into the output names alone, so both rounds give the program the same
    // commands at the same frames.
    const auto script = [&out](int round) {
        const std::string n = std::to_string(round);
        return "# taps, a drag and host events\n"
               "wait 0.5\n"
               "tap 160 240\n"
               "event 18\n"
               "event 1 saved text\n"
               "drag 20 40 300 400 0.25\n"
               "dump " +
               out + "/first" + n +
               ".json\n"
               "screenshot " +
               out + "/shot" + n +
               ".png\n"
               "frames 10\n"
               "dump " +
               out + "/second" + n + ".json\n";
    };
    for (int round = 1; round <= 2; ++round) {
        // The loading scene reads the save: each round starts without one, as the first did.
        std::filesystem::remove_all(dir.file("data"));
        const RunResult result = run(script(round), {"--seed", "42", "--tree", "--screen", "640x1136"});
        ASSERT_EQ(result.status, 0) << result.errorOutput;
    }
    for (const char* name : {"first", "second"}) {
        const std::string one = readFile(dir.file(std::string(name) + "1.json"));
        // Without this, two empty dumps would count as a faithful replay.
        ASSERT_FALSE(one.empty()) << name;
        EXPECT_EQ(one, readFile(dir.file(std::string(name) + "2.json"))) << name;
    }
    EXPECT_EQ(readFile(dir.file("shot1.png")), readFile(dir.file("shot2.png")));

    const Json::Value first = parseJson(readFile(dir.file("first1.json")));
    // 30 waited + 2 for the tap + 1 down, 15 moves, 1 up for the drag.
    EXPECT_EQ(first["frame"].asInt(), 49);
    // Time follows the frame count at 60 frames a second, not the wall clock: the 0.5 second wait
    // is 30 frames, the 0.25 second drag is 15 moves, and frame 49 is at about 0.8167 seconds.
    EXPECT_NEAR(first["time"].asDouble(), 49.0 / 60, 1e-4);
    EXPECT_EQ(first["scenes"], parseJson(R"(["LoadingScene"])"));  // the first scene
    EXPECT_TRUE(first["globals"]["isAuthenticatePlayer"].asBool());  // event 18 arrived
    EXPECT_EQ(first["tree"]["children"][0]["class"].asString(), "LoadingScene");
    const Json::Value second = parseJson(readFile(dir.file("second1.json")));
    // 49 + 10: the dump and the screenshot in between take no frame of their own.
    EXPECT_EQ(second["frame"].asInt(), 59);
    EXPECT_EQ(second["hostCalls"].size(), 0u) << "calls are reported once, in the dump after them";
}

TEST_F(HeadlessRun, GeometryGlobalsFollowTheScreen) {
    struct Case {
        const char* screen;
        float designHeight, scale, shift;
    };
    // The design is 320 units wide and its height follows the screen up to 568: 768x1024 gives 320
    // * 1024 / 768 = 426.667, while 1080x1920 would give 568.9 and is capped. The scale is height
    // / 480 but at most 1, so 426.667 gives 0.888889.
    const std::vector<Case> cases = {
        {"768x1024", 426.667f, 0.888889f, -23.667f},
        {"640x960", 480, 1, 3},
        {"640x1136", 568, 1, 88},
        {"1080x1920", 568, 1, 88},
        {"1080x2340", 568, 1, 88},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.screen);
        const RunResult result =
            run("frames 1\ndump " + dir.file("geometry.json") + "\n", {"--screen", c.screen});
        ASSERT_EQ(result.status, 0) << result.errorOutput;
        const Json::Value globals = parseJson(readFile(dir.file("geometry.json")))["globals"];
        EXPECT_NEAR(globals["ABSOLUTE_CONTENT_SCALE"].asDouble(), c.scale, 1e-4);
        EXPECT_NEAR(globals["layerAdjustPosY"].asDouble(), c.shift, 1e-3);
        ASSERT_EQ(globals["designResolution"].size(), 2u);
        EXPECT_NEAR(globals["designResolution"][0].asDouble(), 320, 1e-4);
        EXPECT_NEAR(globals["designResolution"][1].asDouble(), c.designHeight, 1e-3);
    }
}

// The dump on the first line is valid and would leave early.json if lines ran as they were read;
// its absence shows that the whole script is checked first. Script lines are counted from 1.
TEST_F(HeadlessRun, ABadScriptLineExitsTwoBeforeAnythingRuns) {
    const std::string early = dir.file("early.json");
    const RunResult result = run("dump " + early + "\nwait 1\nfly 3 4\n");
    EXPECT_EQ(result.status, 2);
    EXPECT_NE(result.errorOutput.find("script.txt:3: unknown command 'fly'"), std::string::npos)
        << result.errorOutput;
    EXPECT_FALSE(std::filesystem::exists(early)) << "no line may run from a bad script";
}

// This script is well formed and fails only while running, hence status 1, where a script that
// cannot be read as commands gives 2.
TEST_F(HeadlessRun, ADumpThatCannotBeWrittenFailsTheRun) {
    const RunResult result = run("frames 1\ndump /nonexistent-dir/d.json\n");
    EXPECT_EQ(result.status, 1);
    EXPECT_NE(result.errorOutput.find("script.txt:2: cannot write the dump"), std::string::npos)
        << result.errorOutput;
}

TEST_F(HeadlessRun, TheScreenshotShowsThePlaceholderAtTheFrameSize) {
    RunResult result = run("frames 2\nscreenshot " + dir.file("full.png") + "\n", {"--screen", "768x1024"});
    ASSERT_EQ(result.status, 0) << result.errorOutput;
    const Picture full = decodePng(dir.file("full.png"));
    ASSERT_EQ(full.width, 768);
    ASSERT_EQ(full.height, 1024);
    for (const auto& [x, y] :
         std::vector<std::pair<int, int>>{{384, 512}, {20, 20}, {740, 1000}, {384, 80}}) {
        EXPECT_FALSE(full.isBlack(x, y)) << x << ", " << y;
    }

    // A taller phone: the capped design (rows 106 to 1063 of 1170) leaves bands above and below,
    // which go on with the backdrop's sky and ground as shown just inside the design's edge.
    result = run("frames 2\nscreenshot " + dir.file("tall.png") + "\n", {"--screen", "540x1170"});
    ASSERT_EQ(result.status, 0) << result.errorOutput;
    const Picture tall = decodePng(dir.file("tall.png"));
    // 540 pixels for 320 units is 1.6875 a unit, so the 568 unit design takes 958.5 rows and
    // leaves about 106 of the 1170 on either side.
    ASSERT_EQ(tall.width, 540);
    ASSERT_EQ(tall.height, 1170);
    // Compares a pixel with the one in the same column at row edgeY, allowing each of red, green
    // and blue to differ by 24, since the bands need not match exactly. The last check of this
    // test expects false, which a picture of one flat colour would not give.
    const auto near = [&tall](int x, int y, int edgeY) {
        const uint8_t* band = tall.at(x, y);
        const uint8_t* edge = tall.at(x, edgeY);
        for (int c = 0; c < 3; ++c) {
            if (std::abs(band[c] - edge[c]) > 24) return false;
        }
        return true;
    };
    for (int x : {40, 270, 500}) {
        SCOPED_TRACE(x);
        // The top row, one midway, and the last row before the design begins.
        for (int y : {0, 60, 105}) {
            EXPECT_FALSE(tall.isBlack(x, y)) << y;
            EXPECT_TRUE(near(x, y, 109)) << y;
        }
        for (int y : {1064, 1120, 1169}) {
            EXPECT_FALSE(tall.isBlack(x, y)) << y;
            EXPECT_TRUE(near(x, y, 1060)) << y;
        }
    }
    // The sky above is not the ground below.
    EXPECT_FALSE(near(270, 20, 1060));
}

// The second wait would end at frame 105, so the limit of 20 falls inside it: the dump at frame 5
// is written, the later one is not. Being stopped by the limit still counts as success.
TEST_F(HeadlessRun, TheFrameLimitStopsAScriptMidway) {
    const RunResult result =
        run("frames 5\ndump " + dir.file("a.json") + "\nframes 100\ndump " + dir.file("b.json") + "\n",
            {"--frames", "20"});
    EXPECT_EQ(result.status, 0) << result.errorOutput;
    EXPECT_EQ(parseJson(readFile(dir.file("a.json")))["frame"].asInt(), 5);
    EXPECT_FALSE(std::filesystem::exists(dir.file("b.json")));
}

TEST_F(HeadlessRun, FilesStayInTheDataDirectory) {
    const std::string home = dir.file("home");
    std::filesystem::create_directories(home);
    // Every place a default path could be built from points into the temporary directory, so the
    // second run cannot touch the real home.
    const std::map<std::string, std::string> env = {
        {"HOME", home}, {"XDG_DATA_HOME", home + "/data"}, {"XDG_CONFIG_HOME", home + "/config"}};
    writeFile(dir.file("script.txt"), "frames 3\n");

    RunResult result =
        runOvivolley({"--headless", "--script", dir.file("script.txt"), "--data-dir", dir.file("mine")}, env);
    ASSERT_EQ(result.status, 0) << result.errorOutput;
    EXPECT_TRUE(std::filesystem::is_directory(dir.file("mine")));
    EXPECT_TRUE(std::filesystem::is_empty(home)) << "nothing may land outside --data-dir";

    // Without --data-dir the program falls back to its own folder under XDG_DATA_HOME. This run
    // must come second, as it fills the home that was just checked to be empty.
    result = runOvivolley({"--headless", "--script", dir.file("script.txt")}, env);
    ASSERT_EQ(result.status, 0) << result.errorOutput;
    EXPECT_TRUE(std::filesystem::is_directory(home + "/data/ovivolley"));
}

// An unknown start is answered with the list of known ones, and a resources folder that does not
// exist is a bad option like any other, with status 2.
TEST(CommandLine, BadOptionsExitTwoAndHelpExitsZero) {
    EXPECT_EQ(runOvivolley({"--help"}).status, 0);
    const RunResult unknown = runOvivolley({"--start", "elsewhere"});
    EXPECT_EQ(unknown.status, 2);
    EXPECT_NE(unknown.errorOutput.find("known: placeholder"), std::string::npos) << unknown.errorOutput;
    EXPECT_EQ(runOvivolley({"--headless", "--frames", "1", "--resources", "/nonexistent"}).status, 2);
}

}  // namespace
}  // namespace e2e
