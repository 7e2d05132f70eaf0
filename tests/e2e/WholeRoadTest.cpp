#include <gtest/gtest.h>
#include <json/value.h>

#include <filesystem>
#include <string>
#include <vector>

#include "DumpTree.h"
#include "OvivolleyRun.h"

// A new player's whole road through the real program, headless, in stages that run side by side:
// the splash, the menu and its daily bonus, CLASSIC, the Normal row and PLAY GAME; the pause
// screen with the brightness slider at 37 and RESUME; a game lost by letting the grid sink, its
// result scene, then RESTART GAME or MENU. The later stages start in their scene with `--start`.
namespace e2e {
namespace {

// Each run replays its stage from the start in a fresh data directory: the simulated clock brings
// every run to the same screen at the same frame, so a button found in one run's dump is where
// the next run taps.
class WholeRoad : public ::testing::Test {
protected:
    // `start` is the first scene (empty: the splash, as a player opens the game).
    Json::Value runAndDump(const std::string& steps, const std::string& start = "") {
        std::filesystem::remove_all(dir.file("data"));
        writeFile(dir.file("script.txt"), steps + "dump " + dir.file("dump.json") + "\n");
        std::vector<std::string> args{"--headless", "--script", dir.file("script.txt"), "--data-dir",
                                      dir.file("data")};
        args.insert(args.end(), {"--tree", "--screen", "640x1136", "--seed", "3"});
        if (!start.empty()) args.insert(args.end(), {"--start", start});
        const RunResult result = runOvivolley(args);
        EXPECT_EQ(result.status, 0) << result.errorOutput;
        EXPECT_EQ(result.errorOutput.find("missing picture"), std::string::npos) << result.errorOutput;
        return readJson(dir.file("dump.json"));
    }
    static std::string tap(const Json::Value* node) {
        EXPECT_NE(node, nullptr);
        return node ? "tap " + coordinates(centreOf(*node)) + "\nframes 3\n" : std::string();
    }
    // Nobody shoots: the grid sinks to the launcher line, the warning runs out, the save-life
    // offer times out and the game hands over to its result. Checks the result and gives it.
    Json::Value sinkToResult(const std::string& road) {
        const Json::Value dump = runAndDump(road, "classic:2");
        EXPECT_EQ(dump["scenes"], parseJson(R"(["EndlessResultScene"])"));
        EXPECT_NE(findShowing(dump["tree"], "GAME OVER"), nullptr);
        EXPECT_EQ(findShowing(dump["tree"], "YOU GOT A HIGH SCORE"), nullptr) << "a score of 0 is no record";
        return dump;
    }
    TempDir dir;
};

const Json::Value* background(const Json::Value& dump) {
    return findShowing(dump["tree"], "background_play.png");
}

// As the game played up to the pause and back, then left alone.
const std::string kIdleGame = "wait 3\nwait 240\n";

TEST_F(WholeRoad, FromTheSplashThroughTheDailyBonusIntoAClassicGameAtNormal) {
    std::string road = "frames 30\nwait 4\n";
    Json::Value dump = runAndDump(road);
    ASSERT_EQ(dump["scenes"], parseJson(R"(["MenuScene"])"));
    // A new player's first visit of the day: the embedded service grants the daily bonus.
    ASSERT_EQ(dump["popups"], parseJson(R"(["MessageBoxLayer"])"));
    EXPECT_NE(findShowing(dump["tree"], "Daily Bonus"), nullptr);
    const int gemsBefore = dump["globals"]["totalGem"].asInt();
    road += tap(findButtonHolding(dump["tree"], "OK")) + "wait 1\n";
    dump = runAndDump(road);
    EXPECT_EQ(dump["popups"], parseJson("[]"));
    EXPECT_EQ(dump["globals"]["totalGem"].asInt(), gemsBefore);

    road += tap(findButtonHolding(dump["tree"], "CLASSIC"));
    dump = runAndDump(road);
    road += tap(findShowing(dump["tree"], "NORMAL"));
    dump = runAndDump(road);
    road += tap(findButtonHolding(dump["tree"], "PLAY GAME")) + "wait 1.5\n";
    dump = runAndDump(road);
    ASSERT_EQ(dump["scenes"], parseJson(R"(["EndlessScene"])"));
    EXPECT_EQ(dump["play"]["skill"].asInt(), 2);
    ASSERT_NE(background(dump), nullptr);
    EXPECT_EQ((*background(dump))["opacity"].asInt(), 255);
}

TEST_F(WholeRoad, ThePauseSliderAt37DimsTheResumedGame) {
    std::string road = "wait 1.5\n";
    Json::Value dump = runAndDump(road, "classic:2");
    ASSERT_EQ(dump["scenes"], parseJson(R"(["EndlessScene"])"));
    road += tap(findShowing(dump["tree"], "btn_pause.png")) + "wait 1.5\n";
    dump = runAndDump(road, "classic:2");
    ASSERT_EQ(dump["scenes"], parseJson(R"(["EndlessScene","GameSettingScene"])"));
    const Json::Value* track = findShowing(dump["tree"], "setting_status_bar_bg.png");
    ASSERT_NE(track, nullptr);
    const Json::Value& box = (*track)["worldBox"];
    const float y = box[1].asFloat() + box[3].asFloat() / 2;
    const Point full{box[0].asFloat() + box[2].asFloat(), y},
        at37{box[0].asFloat() + 0.37f * box[2].asFloat(), y};
    road += "drag " + coordinates(full) + " " + coordinates(at37) + " 0.25\n" +
            tap(findButtonHolding(dump["tree"], "RESUME")) + "wait 1.5\n";
    dump = runAndDump(road, "classic:2");
    ASSERT_EQ(dump["scenes"], parseJson(R"(["EndlessScene"])"));
    EXPECT_EQ(dump["globals"]["backgroundBrightness"].asFloat(), 37.0f);
    ASSERT_NE(background(dump), nullptr);
    EXPECT_EQ((*background(dump))["opacity"].asInt(), 94);  // the background follows: 37 % of 255
}

TEST_F(WholeRoad, ALostGameRestartsAtItsSkillFromItsResult) {
    const Json::Value result = sinkToResult(kIdleGame);
    const Json::Value dump = runAndDump(
        kIdleGame + tap(findButtonHolding(result["tree"], "RESTART GAME")) + "wait 1.5\n", "classic:2");
    EXPECT_EQ(dump["scenes"], parseJson(R"(["EndlessScene"])"));
    EXPECT_EQ(dump["play"]["skill"].asInt(), 2);
    EXPECT_EQ(dump["play"]["score"].asInt(), 0);
}

TEST_F(WholeRoad, ALostGameGoesBackToTheMenuFromItsResult) {
    const Json::Value result = sinkToResult(kIdleGame);
    const Json::Value dump =
        runAndDump(kIdleGame + tap(findButtonHolding(result["tree"], "MENU")) + "wait 1.5\n", "classic:2");
    EXPECT_EQ(dump["scenes"], parseJson(R"(["MenuScene"])"));
}

}  // namespace
}  // namespace e2e
