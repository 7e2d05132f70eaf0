#include <gtest/gtest.h>
#include <json/value.h>

#include <array>
#include <filesystem>
#include <functional>
#include <sstream>

#include "DumpTree.h"
#include "OvivolleyRun.h"

namespace e2e {
namespace {

// 640 × 1136 pixels: a 320 × 568 design at two pixels a unit, no bands.
constexpr const char* kScreen = "640x1136";

NodeMatch withText(const std::string& cls, const std::string& text) {
    return [cls, text](const Json::Value& n) { return n["class"].asString() == cls && n["text"].asString() == text; };
}

// Each run replays the road from the start in a fresh data directory; the simulated clock
// makes every run reach the same screen at the same frame, so a box found in one run's dump is
// where the next run taps.
class MenuRoad : public ::testing::Test {
protected:
    // Runs `steps`, then dumps; gives the dump.
    Json::Value runAndDump(const std::string& steps) {
        std::filesystem::remove_all(dir.file("data"));
        const std::string dump = dir.file("dump.json");
        std::filesystem::remove(dump);
        writeFile(dir.file("script.txt"), steps + "dump " + dump + "\n");
        // No web service: its daily bonus would lay a pop-up over the menu this road taps through.
        const RunResult result = runOvivolley({"--headless", "--no-service", "--script", dir.file("script.txt"),
                                               "--data-dir", dir.file("data"), "--tree", "--screen", kScreen});
        EXPECT_EQ(result.status, 0) << result.errorOutput;
        EXPECT_EQ(result.errorOutput.find("missing picture"), std::string::npos) << result.errorOutput;
        return parseJson(readFile(dump));
    }
    static std::string tap(const Point& p) {
        return "tap " + std::to_string(p.x) + " " + std::to_string(p.y) + "\nframes 3\n";
    }
    std::string screenshot(const std::string& name) const { return "screenshot " + dir.file(name) + "\n"; }

    TempDir dir;
};

TEST_F(MenuRoad, FromTheSplashThroughTheChoiceIntoClassicAtNormal) {
    // The splash waits for the saved game data, then fills its bar and fades to the menu.
    std::string steps = "frames 30\n" + screenshot("splash.png");
    Json::Value dump = runAndDump(steps);
    EXPECT_EQ(dump["scenes"], parseJson(R"(["LoadingScene"])"));
    const Json::Value* bar = findNode(dump["tree"], [](const Json::Value& n) { return n["class"] == "ProgressTimer"; });
    ASSERT_NE(bar, nullptr);
    const Picture splash = decodePng(dir.file("splash.png"));
    ASSERT_EQ(splash.width, 640);

    steps += "wait 4\n";
    dump = runAndDump(steps);
    EXPECT_EQ(dump["scenes"], parseJson(R"(["MenuScene"])"));
    const Json::Value* classic = findNode(dump["tree"], withText("Button", "CLASSIC"));
    ASSERT_NE(classic, nullptr);

    // CLASSIC lays the choice over the menu with Easy highlighted.
    steps += tap(centreOf(*classic)) + screenshot("easy.png");
    dump = runAndDump(steps);
    EXPECT_EQ(dump["scenes"], parseJson(R"(["MenuScene"])"));
    ASSERT_NE(findNode(dump["tree"], withText("Label", "CLASSIC MODE")), nullptr);
    const Json::Value* normal = findNode(dump["tree"], withText("Label", "NORMAL"));
    ASSERT_NE(normal, nullptr);
    const NodeMatch highlight = [](const Json::Value& n) { return n["picture"] == "text_area.png"; };
    std::vector<const Json::Value*> highlights = findAll(dump["tree"], highlight);
    ASSERT_EQ(highlights.size(), 3u);
    EXPECT_TRUE(highlights[0]->get("visible", false).asBool());
    EXPECT_FALSE(highlights[1]->get("visible", true).asBool());
    // Just inside the highlight's lower edge, below the description's lines.
    const auto probe = [](const Json::Value& row) {
        return Point{centreOf(row).x, row["worldBox"][1].asFloat() + 3};
    };
    const Point easyRow = probe(*highlights[0]), normalRow = probe(*highlights[1]);

    // The Normal row takes the highlight, on screen too.
    steps += tap(centreOf(*normal)) + screenshot("normal.png");
    dump = runAndDump(steps);
    highlights = findAll(dump["tree"], highlight);
    ASSERT_EQ(highlights.size(), 3u);
    EXPECT_FALSE(highlights[0]->get("visible", true).asBool());
    EXPECT_TRUE(highlights[1]->get("visible", false).asBool());
    const Picture easy = decodePng(dir.file("easy.png")), chosen = decodePng(dir.file("normal.png"));
    EXPECT_NE(easy.rgbAtDesign(easyRow.x, easyRow.y), chosen.rgbAtDesign(easyRow.x, easyRow.y));
    EXPECT_NE(easy.rgbAtDesign(normalRow.x, normalRow.y), chosen.rgbAtDesign(normalRow.x, normalRow.y));
    const Json::Value* play = findNode(dump["tree"], withText("Button", "PLAY GAME"));
    ASSERT_NE(play, nullptr);

    // PLAY GAME fades into a Classic game at Normal, the only scene left.
    steps += tap(centreOf(*play)) + "wait 1.5\n";
    dump = runAndDump(steps);
    EXPECT_EQ(dump["scenes"], parseJson(R"(["EndlessScene"])"));
    EXPECT_EQ(dump["play"]["skill"].asInt(), 2);
}

TEST_F(MenuRoad, QuittingOnTheSplashEndsCleanly) {
    // Before the game data is asked for, and while the bar fills.
    for (const char* frames : {"3", "40"}) {
        SCOPED_TRACE(frames);
        const Json::Value dump = runAndDump(std::string("frames ") + frames + "\n");
        EXPECT_EQ(dump["scenes"], parseJson(R"(["LoadingScene"])"));
    }
}

}  // namespace
}  // namespace e2e
