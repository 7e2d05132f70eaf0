#include <gtest/gtest.h>
#include <json/value.h>

#include <string>
#include <vector>

#include "DumpTree.h"
#include "OvivolleyRun.h"

// A game sent to the background (the window minimised) and brought back comes back with its
// pause screen open, through the real program headless; a replay of such a game verifies, and
// a game of the rules before that change still verifies by its own rules.
namespace e2e {
namespace {

class ComingBack : public ::testing::Test {
protected:
    RunResult run(const std::vector<std::string>& extra, const std::string& script, bool guide = false) {
        writeFile(dir.file("script.txt"), script);
        std::vector<std::string> args{
            "--headless", "--script", dir.file("script.txt"), "--no-service", "--seed", "7", "--tree"};
        args.insert(args.end(), extra.begin(), extra.end());
        return guide ? runOvivolleyWithGuide(args) : runOvivolley(args);
    }
    Json::Value dump(const std::string& name) { return readJson(dir.file(name)); }
    // Verifies a replay file: the verdict line.
    Json::Value verify(const std::string& file) {
        const RunResult judged = runOvivolley({"--headless", "--replay", file, "--verify"});
        return parseJson(judged.output);
    }
    TempDir dir;
};

TEST_F(ComingBack, AGameInPlayComesBackPausedAndTheMenuAsItWas) {
    const struct {
        const char* start;
        const char* scene;
    } cases[] = {{"classic:1", "EndlessScene"}, {"timetrial:1", "TimeTrialScene"}, {"menu", "MenuScene"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.start);
        const bool play = std::string(c.scene) != "MenuScene";
        // Away for a minute: nothing runs in between, as in a window.
        const std::string away = "wait 2\ndump " + dir.file("before.json") +
                                 "\nbackground\nwait 60\nforeground\nwait 2\n"
                                 "dump " +
                                 dir.file("away.json") + "\nscreenshot " + dir.file("away.png") + "\n";
        RunResult result =
            run({"--start", c.start, "--data-dir", dir.file(std::string("data-") + c.scene)}, away);
        ASSERT_EQ(result.status, 0) << result.errorOutput;
        const Json::Value before = dump("before.json"), paused = dump("away.json");
        EXPECT_EQ(before["scenes"], parseJson(std::string("[\"") + c.scene + "\"]"));
        if (!play) {
            EXPECT_EQ(paused["scenes"], before["scenes"]);
            EXPECT_EQ(paused["popups"], parseJson("[]"));
            continue;
        }
        EXPECT_EQ(paused["scenes"], parseJson(std::string("[\"") + c.scene + "\",\"GameSettingScene\"]"));
        const Json::Value* panel = findShowing(paused["tree"], "background_options.png");
        const Json::Value* resume = findButtonHolding(paused["tree"], "RESUME");
        ASSERT_TRUE(panel && resume);
        // The panel's cream face is what the player sees, not the running game.
        const Picture picture = decodePng(dir.file("away.png"));
        EXPECT_GT(picture.countNear((*panel)["worldBox"], {250, 240, 215}), 5000);

        // Away again while paused opens nothing more; RESUME gives the game back where it stood:
        // it played on only through the pause screen's fade.
        result = run({"--start", c.start, "--data-dir", dir.file(std::string("data2-") + c.scene)},
                     away + "background\nforeground\nwait 1\ndump " + dir.file("twice.json") + "\ntap " +
                         coordinates(centreOf(*resume)) + "\nwait 1.5\ndump " + dir.file("back.json") + "\n");
        ASSERT_EQ(result.status, 0) << result.errorOutput;
        EXPECT_EQ(dump("twice.json")["scenes"], paused["scenes"]);
        const Json::Value back = dump("back.json");
        EXPECT_EQ(back["scenes"], before["scenes"]);
        const double played = back["play"]["playTime"].asDouble() - before["play"]["playTime"].asDouble();
        EXPECT_GT(played, 2.0);
        EXPECT_LT(played, 3.0) << "2 s in the pause and 1 s away again would count";
    }
}

// The first-game guide already holds the game still: coming back leaves it to its close button.
TEST_F(ComingBack, TheGuideStaysAndNoPauseOpensOverIt) {
    const RunResult result =
        run({"--start", "classic:1", "--data-dir", dir.file("data")},
            "wait 2\nbackground\nforeground\nwait 2\ndump " + dir.file("guide.json") + "\n", true);
    ASSERT_EQ(result.status, 0) << result.errorOutput;
    const Json::Value guide = dump("guide.json");
    EXPECT_EQ(guide["scenes"], parseJson(R"(["EndlessScene"])"));
    EXPECT_EQ(guide["popups"], parseJson(R"(["HowToPlayLayer"])"));
}

// A recorded game that came back paused (and was resumed by a recorded tap) verifies; a game of
// rules 1 with the same coming back in it plays by those rules, where coming back paused nothing.
TEST_F(ComingBack, ReplaysPauseByTheirOwnRules) {
    const Json::Value look = [&] {
        EXPECT_EQ(run({"--start", "classic:3", "--data-dir", dir.file("look")},
                      "wait 2\nbackground\nforeground\nwait 2\ndump " + dir.file("look.json") + "\n")
                      .status,
                  0);
        return dump("look.json");
    }();
    const Json::Value* resume = findButtonHolding(look["tree"], "RESUME");
    ASSERT_TRUE(resume);
    RunResult result =
        run({"--start", "classic:3", "--data-dir", dir.file("paused"), "--record", dir.file("paused.replay")},
            "wait 2\nautoplay on\nframes 300\nautoplay off\nframes 60\nbackground\nforeground\nwait 2\n"
            "tap " +
                coordinates(centreOf(*resume)) +
                "\nwait 1.5\nautoplay on\nframes 300\nautoplay off\nwait 150\ndump " + dir.file("end.json") +
                "\n");
    ASSERT_EQ(result.status, 0) << result.errorOutput;
    ASSERT_EQ(dump("end.json")["scenes"], parseJson(R"(["EndlessResultScene"])"));
    const std::string paused = readFile(dir.file("paused.replay"));
    const std::vector<std::string> lines = linesOf(paused);
    EXPECT_EQ(parseJson(lines[0])["rules"].asInt(), 2);
    bool cameBack = false;
    for (const std::string& line : lines) cameBack |= !line.empty() && line.back() == 'f';
    EXPECT_TRUE(cameBack) << "the coming back is in the recording";
    Json::Value verdict = verify(dir.file("paused.replay"));
    EXPECT_EQ(verdict["verdict"].asString(), "accepted") << verdict.toStyledString();
    EXPECT_EQ(verdict["score"], parseJson(lines[0])["claimed"]);

    // A game that never left, with a coming back written into its middle: by rules 1 it is the
    // same game (the coming back changed nothing then); by rules 2 it pauses and never resumes.
    result =
        run({"--start", "classic:3", "--data-dir", dir.file("plain"), "--record", dir.file("plain.replay")},
            "wait 2\nautoplay on\nframes 300\nautoplay off\nwait 150\n");
    ASSERT_EQ(result.status, 0) << result.errorOutput;
    std::vector<std::string> plain = linesOf(readFile(dir.file("plain.replay")));
    ASSERT_GT(plain.size(), 4u);
    // The first input past frame 300 that waits at least two frames after the one before it.
    size_t at = 0;
    long frame = 0;
    for (size_t i = 1; i < plain.size() && !at; ++i) {
        const long delta = std::stol(plain[i]);
        if (frame > 300 && delta >= 2) at = i;
        frame += delta;
    }
    ASSERT_GT(at, 0u);
    const std::string rest = plain[at].substr(plain[at].find_first_not_of("0123456789"));
    const long delta = std::stol(plain[at]);
    plain[at] = std::to_string(delta - 1) + rest;
    plain.insert(plain.begin() + static_cast<long>(at), {"1b", "0f"});
    const std::string cameBackText = joined(plain);
    const size_t rules = cameBackText.find("\"rules\":2");
    ASSERT_NE(rules, std::string::npos);
    for (const char* version : {"1", "2"}) {
        std::string text = cameBackText;
        text.replace(rules, 9, std::string("\"rules\":") + version);
        writeFile(dir.file("rules.replay"), text);
        verdict = verify(dir.file("rules.replay"));
        // By rules 2 the game's later touches land on the pause screen: another game, or none.
        EXPECT_EQ(verdict["verdict"].asString() == "accepted", std::string(version) == "1")
            << "rules " << version << verdict.toStyledString();
    }
}

}  // namespace
}  // namespace e2e
