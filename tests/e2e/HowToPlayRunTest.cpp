#include <gtest/gtest.h>
#include <json/value.h>

#include <filesystem>
#include <set>
#include <sstream>

#include "OvivolleyRun.h"

// The first-game guide through the real program headless, on a fresh data dir: its cards on
// screen, the game held still beneath it, the same game after it as without it, the bot that reads
// it, and --skip-guide. The cards' screenshots are kept for review in output/how-to-play/ under
// the test's working folder.
namespace e2e {
namespace {

// Anywhere on the guide turns its card; the middle of the screen is on every size.
constexpr const char* TAP_GUIDE = "tap 160 284";

std::string reviewFolder() {
    const std::filesystem::path folder = std::filesystem::current_path() / "output" / "how-to-play";
    std::filesystem::create_directories(folder);
    return folder.string();
}

// A blank or black card would have a handful of colours; panel, text and picture have thousands.
int distinctColours(const Picture& picture) {
    std::set<uint32_t> colours;
    for (size_t i = 0; i + 3 < picture.rgba.size(); i += 4)
        colours.insert(picture.rgba[i] << 16 | picture.rgba[i + 1] << 8 | picture.rgba[i + 2]);
    return static_cast<int>(colours.size());
}

class HowToPlayRun : public ::testing::Test {
protected:
    RunResult run(const std::vector<std::string>& options, const std::string& script, bool guide = true) {
        writeFile(dir.file("script.txt"), script);
        std::vector<std::string> args = {
            "--headless", "--script", dir.file("script.txt"), "--data-dir", dir.file("data"), "--seed", "7"};
        args.insert(args.end(), options.begin(), options.end());
        RunResult result = guide ? runOvivolleyWithGuide(args) : runOvivolley(args);
        EXPECT_EQ(result.status, 0) << result.errorOutput;
        EXPECT_EQ(result.errorOutput.find("missing picture"), std::string::npos) << result.errorOutput;
        return result;
    }
    Json::Value dump(const std::string& name) const { return readJson(dir.file(name)); }
    // Screenshots of the three cards, kept as PREFIX-cardN.png; the paths.
    std::vector<std::string> shootCards(const std::string& start, const std::string& screen,
                                        const std::string& prefix) {
        std::ostringstream script;
        std::vector<std::string> shots;
        script << "wait 1\n";
        for (int card = 1; card <= 3; ++card) {
            shots.push_back(reviewFolder() + "/" + prefix + "-card" + std::to_string(card) + ".png");
            script << "screenshot " << shots.back() << "\n" << TAP_GUIDE << "\nwait 0.2\n";
        }
        script << "dump " << dir.file("closed.json") << "\n";
        run({"--start", start, "--screen", screen}, script.str());
        return shots;
    }
    static void expectDistinctCards(const std::vector<std::string>& shots) {
        std::vector<std::vector<uint8_t>> pixels;
        for (const std::string& shot : shots) {
            SCOPED_TRACE(shot);
            const Picture picture = decodePng(shot);
            EXPECT_GT(distinctColours(picture), 2000) << "the card is not blank";
            pixels.push_back(picture.rgba);
        }
        EXPECT_NE(pixels[0], pixels[1]);
        EXPECT_NE(pixels[1], pixels[2]);
    }
    TempDir dir;
};

TEST_F(HowToPlayRun, ClassicShowsItsCardsOnceAndHoldsTheGameStillMeanwhile) {
    std::ostringstream script;
    script << "wait 1\ndump " << dir.file("shown.json") << "\nwait 5\ndump " << dir.file("held.json") << "\n"
           << TAP_GUIDE << "\n"
           << TAP_GUIDE << "\n"
           << TAP_GUIDE << "\nframes 60\ndump " << dir.file("after.json") << "\n";
    run({"--start", "classic:1", "--screen", "360x640"}, script.str());
    const Json::Value shown = dump("shown.json"), held = dump("held.json"), after = dump("after.json");
    EXPECT_EQ(shown["popups"], parseJson(R"(["HowToPlayLayer"])"));
    EXPECT_EQ(held["popups"], shown["popups"]);
    EXPECT_EQ(held["play"]["playTime"].asFloat(), 0.0f) << "no clock runs under the guide";
    EXPECT_EQ(held["play"]["gridY"], shown["play"]["gridY"]) << "the grid does not sink";
    EXPECT_EQ(held["play"]["eggs"], shown["play"]["eggs"]);
    EXPECT_EQ(after["popups"], parseJson("[]")) << "the third tap closed it";
    EXPECT_GT(after["play"]["playTime"].asFloat(), 0.9f);
    EXPECT_NE(after["play"]["gridY"], held["play"]["gridY"]);
    EXPECT_NE(readFile(dir.file("data/settings.xml")).find("howToPlaySeenClassic"), std::string::npos);

    run({"--start", "classic:1", "--screen", "360x640"}, "frames 2\ndump " + dir.file("again.json") + "\n");
    EXPECT_EQ(dump("again.json")["popups"], parseJson("[]")) << "the second game plays at once";
}

TEST_F(HowToPlayRun, CardsOfBothModesAreDrawnOnEveryScreen) {
    for (const auto& [start, screen] :
         std::vector<std::pair<std::string, std::string>>{{"classic:2", "360x640"},
                                                          {"classic:2", "768x1024"},
                                                          {"timetrial:2", "360x640"},
                                                          {"timetrial:2", "768x1024"}}) {
        SCOPED_TRACE(start + " " + screen);
        std::filesystem::remove_all(dir.file("data"));
        const std::string mode = start.substr(0, start.find(':'));
        expectDistinctCards(shootCards(start, screen, mode + "-" + screen));
        EXPECT_EQ(dump("closed.json")["popups"], parseJson("[]"));
    }
}

// The frame of the closing tap plays as the first frame after the scene's entry does without a
// guide (frame 2 of a run: the scene enters in frame 1), so the same seed and the same touches,
// counted from there, give the same game.
TEST_F(HowToPlayRun, AfterTheGuideTheSameSeedPlaysTheSameGameAsWithoutIt) {
    for (const std::string start : {"classic:2", "timetrial:1"}) {
        SCOPED_TRACE(start);
        const std::string play = "wait 2\ntap 100 420\nframes 600\ntap 230 420\nframes 300\n";
        std::filesystem::remove_all(dir.file("data"));
        run({"--start", start, "--screen", "360x640"}, std::string("wait 1\n") + TAP_GUIDE + "\n" +
                                                           TAP_GUIDE + "\n" + TAP_GUIDE + "\n" + play +
                                                           "dump " + dir.file("guided.json") + "\n");
        std::filesystem::remove_all(dir.file("data"));
        run({"--start", start, "--screen", "360x640"},
            "frames 2\n" + play + "dump " + dir.file("skipped.json") + "\n", false);
        const Json::Value guided = dump("guided.json"), skipped = dump("skipped.json");
        EXPECT_GT(guided["play"]["eggs"].size(), 0u);
        EXPECT_EQ(guided["play"], skipped["play"]);
    }
}

TEST_F(HowToPlayRun, TheBotTapsThroughTheGuideAndPlays) {
    run({"--start", "timetrial:3", "--autoplay"}, "frames 900\ndump " + dir.file("bot.json") + "\n");
    const Json::Value bot = dump("bot.json");
    EXPECT_EQ(bot["popups"], parseJson("[]"));
    EXPECT_LT(bot["play"]["eggsLeft"].asInt(), bot["play"]["totalEggs"].asInt()) << "the bot broke eggs";
}

TEST_F(HowToPlayRun, SkipGuideCountsBothGuidesAsSeen) {
    for (const std::string start : {"classic:1", "timetrial:1"}) {
        run({"--start", start, "--skip-guide"}, "frames 2\ndump " + dir.file("skip.json") + "\n");
        EXPECT_EQ(dump("skip.json")["popups"], parseJson("[]")) << start;
    }
}

}  // namespace
}  // namespace e2e
