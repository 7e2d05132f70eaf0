#include <gtest/gtest.h>
#include <json/value.h>

#include <sstream>
#include <string>
#include <vector>

#include "DumpTree.h"
#include "OvivolleyRun.h"

namespace e2e {
namespace {

constexpr int LAUNCHER_SLOT_TAG = 22;

// A Classic game on Normal with a fixed seed, headless in a fresh data directory.
class ClassicRun : public ::testing::Test {
protected:
    RunResult run(const std::string& script, bool tree = false) {
        writeFile(dir.file("script.txt"), script);
        std::vector<std::string> args = {"--headless", "--start", "classic:2", "--seed", "12", "--script",
                                         dir.file("script.txt"), "--data-dir", dir.file("data")};
        if (tree) args.push_back("--tree");
        return runOvivolley(args);
    }
    // The centre of the launcher's pad once the game has settled, read from the node tree.
    std::pair<double, double> launcherSlot() {
        EXPECT_EQ(run("frames 90\ndump " + dir.file("tree.json") + "\n", true).status, 0);
        const Json::Value dump = readJson(dir.file("tree.json"));
        const Json::Value* slot = findNode(dump["tree"], [](const Json::Value& n) {
            return n["tag"].asInt() == LAUNCHER_SLOT_TAG && n["picture"].asString() == "gun_rope_at_bullet.png";
        });
        if (!slot) return {-1, -1};
        const Point centre = centreOf(*slot);
        return {centre.x, centre.y};
    }
    std::string path(const std::string& name) const { return dir.file(name); }

    TempDir dir;
};

bool isBandRed(const uint8_t* p) {
    return p[0] > 130 && p[0] < 180 && p[1] < 40 && p[2] < 40;
}

TEST_F(ClassicRun, DraggingTheLoadedEggBackStretchesTheBandAndReleasingFires) {
    const auto [x, y] = launcherSlot();
    ASSERT_GT(x, 0);
    const std::string at = std::to_string(x - 20) + " " + std::to_string(y - 20);
    const RunResult result = run("frames 90\ndown " + std::to_string(x) + " " + std::to_string(y) + "\nmove " +
                                 std::to_string(x - 10) + " " + std::to_string(y - 10) + "\nmove " + at +
                                 "\nframes 2\ndump " + path("aim.json") + "\nscreenshot " + path("aim.png") +
                                 "\nup " + at + "\nframes 1\ndump " + path("fired.json") + "\n");
    ASSERT_EQ(result.status, 0) << result.errorOutput;

    const Json::Value aim = readJson(path("aim.json"))["play"];
    EXPECT_TRUE(aim["isDragging"].asBool());
    EXPECT_TRUE(aim["isAimSet"].asBool());
    // Pulled down and to the left, the shot goes up and to the right.
    EXPECT_GT(aim["shotSlope"].asDouble(), 0);
    EXPECT_TRUE(readJson(path("fired.json"))["play"]["isFlying"].asBool());

    // The stretched band runs from the forks down to the pulled egg: red in the launcher's
    // lower half, where the slack band never reaches.
    const Picture picture = decodePng(path("aim.png"));
    int red = 0;
    for (int py = picture.height * 3 / 4; py < picture.height * 7 / 8; ++py)
        for (int px = picture.width / 3; px < picture.width * 2 / 3; ++px) red += isBandRed(picture.at(px, py));
    EXPECT_GT(red, 100);
}

TEST_F(ClassicRun, TheBotPlaysUntilTakenOffThenTheGridSinksUnshot) {
    const RunResult result = run("frames 90\nautoplay on\nframes 1200\ndump " + path("a.json") +
                                 "\nautoplay off\nframes 60\ndump " + path("b.json") + "\nframes 600\ndump " +
                                 path("c.json") + "\n");
    ASSERT_EQ(result.status, 0) << result.errorOutput;
    const Json::Value a = readJson(path("a.json"))["play"];
    const Json::Value b = readJson(path("b.json"))["play"];
    const Json::Value c = readJson(path("c.json"))["play"];
    EXPECT_GT(a["score"].asInt(), 0);
    EXPECT_EQ(b["queue"], c["queue"]);  // nothing fired once the bot let go
    EXPECT_EQ(b["score"], c["score"]);
    EXPECT_FALSE(c["isFlying"].asBool());
}

// A soak's run: the bot rests after its frames, the grid sinks, and on the result screen it taps
// RESTART GAME; a line per ended game, each game on the next seed, and the run stops after two.
TEST_F(ClassicRun, TheBotPlaysGameAfterGameFromTheResultScreen) {
    const RunResult result = runOvivolley({"--headless", "--start", "classic:1", "--autoplay", "--games", "2",
                                           "--bot-frames", "120", "--seed", "4", "--data-dir", path("data")});
    ASSERT_EQ(result.status, 0) << result.errorOutput;
    std::vector<std::string> ended;
    std::istringstream lines(result.output);
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("game ", 0) == 0) ended.push_back(line);
    }
    ASSERT_EQ(ended.size(), 2u) << result.output;
    EXPECT_EQ(ended[0].rfind("game 1 ended: classic:1 after ", 0), 0u) << ended[0];
    EXPECT_EQ(ended[1].rfind("game 2 ended: classic:1 after ", 0), 0u) << ended[1];
    EXPECT_NE(ended[1].find(" KiB"), std::string::npos);
}

}  // namespace
}  // namespace e2e
