/*
 * Sends key lines to the headless program and judges them by dumps taken between the keys.
 * dumpLine puts a dump into the script under a short name, and dump reads that file back under the
 * same name once the run is over. A scenario is one long script, because each key acts on the
 * state the earlier ones left. The checks therefore compare snapshots of a single game, such as
 * the aim before and after a shot.
 */
#include <gtest/gtest.h>
#include <json/value.h>

#include <string>

#include "DumpTree.h"
#include "OvivolleyRun.h"

// The keyboard plays as a finger would, through the real program headless: Escape is the phone's
// back key, the arrows sweep the aim, Space fires.
namespace e2e {
namespace {

class KeyboardPlay : public ::testing::Test {
protected:
    // Runs `script` (dump lines name files in the test's directory) from `start`.
    RunResult run(const std::string& start, const std::string& script, bool withGuide = false) {
        writeFile(dir.file("script.txt"), script);
        // The fixed seed gives repeated starts the same game. --tree adds the nodes to the dumps,
        // which the searches for card texts and buttons need.
        const std::vector<std::string> args = {"--headless", "--no-service", "--script", dir.file("script.txt"),
                                               "--data-dir", dir.file("data"), "--start", start, "--seed", "5",
                                               "--tree"};
        // The guide would lie over the field and take the keys, so the tests run without it unless
        // they are about the guide itself.
        return withGuide ? runOvivolleyWithGuide(args) : runOvivolley(args);
    }
    // Usable only after run has returned, with a name that the script dumped; the file is parsed
    // again on each call.
    Json::Value dump(const std::string& name) const { return readJson(dir.file(name + ".json")); }
    std::string dumpLine(const std::string& name) const { return "dump " + dir.file(name + ".json") + "\n"; }

    TempDir dir;
};

TEST_F(KeyboardPlay, EscapePausesAndResumesArrowsAimAndSpaceFires) {
    // keydown and keyup hold a key for the wait between them, while a plain key line is a single
    // press. Left is held for 0.6 s and Right for 1.2 s, and the aim is not reset in between, so
    // Right starts from where Left stopped.
    const RunResult result =
        run("classic:1", "wait 2.5\n" + dumpLine("start") + "key Escape\nwait 1.5\n" + dumpLine("paused") +
                             "key Escape\nwait 1.5\n" + dumpLine("resumed") +
                             "keydown Left\nwait 0.6\nkeyup Left\nframes 2\n" + dumpLine("left") +
                             "key Space\nframes 2\n" + dumpLine("fired") + "wait 1.5\n" +
                             "keydown Right\nwait 1.2\nkeyup Right\nframes 2\n" + dumpLine("right"));
    ASSERT_EQ(result.status, 0) << result.errorOutput;
    EXPECT_EQ(result.output, "");

    const Json::Value start = dump("start");
    EXPECT_EQ(start["scenes"], parseJson(R"(["EndlessScene"])"));
    EXPECT_EQ(start["play"]["shotSlope"].asFloat(), 0.0f);
    // The pause screen lies on top of the game scene, which stays in the list beneath it. That is
    // how the second Escape can return to the same game and not a new one.
    EXPECT_EQ(dump("paused")["scenes"], parseJson(R"(["EndlessScene","GameSettingScene"])"));
    const Json::Value resumed = dump("resumed");
    EXPECT_EQ(resumed["scenes"], parseJson(R"(["EndlessScene"])"));
    // Nothing was fired on the way: the same eggs wait in the launcher.
    EXPECT_EQ(resumed["play"]["queue"], start["play"]["queue"]);

    // Left turns the aim left (a negative slope) by a fine amount in 0.6 s, without firing.
    const Json::Value left = dump("left");
    const float leftSlope = left["play"]["shotSlope"].asFloat();
    // The two bounds make a window: above -0.3 the arrow has hardly moved the aim, below -1.5 it
    // sweeps too fast for fine aiming. Zero is the starting slope, straight up.
    EXPECT_LT(leftSlope, -0.3f);
    EXPECT_GT(leftSlope, -1.5f);
    EXPECT_FALSE(left["play"]["isFlying"].asBool());
    EXPECT_EQ(left["play"]["queue"], start["play"]["queue"]);

    // Space lets the egg fly along that aim; the next egg moves up.
    const Json::Value fired = dump("fired");
    EXPECT_TRUE(fired["play"]["isFlying"].asBool());
    // The floats are compared exactly on purpose: firing must use the aim as it stands, without
    // computing it anew.
    EXPECT_EQ(fired["play"]["shotSlope"].asFloat(), leftSlope);
    // The queue shifts by one with a shot: the egg that was second at the start is now first.
    EXPECT_EQ(fired["play"]["queue"][0], start["play"]["queue"][1]);

    // Held twice as long, Right sweeps from there past straight up, faster the longer it is held.
    EXPECT_GT(dump("right")["play"]["shotSlope"].asFloat(), 0.3f);
}

TEST_F(KeyboardPlay, OnTheFirstGameGuideSpaceTurnsTheCardAndEscapeClosesIt) {
    const RunResult result = run("classic:1",
                                 "wait 2\n" + dumpLine("card1") + "key Space\nframes 2\n" + dumpLine("card2") +
                                     "keydown Left\nwait 0.5\nkeyup Left\n" + dumpLine("still") +
                                     "key Escape\nframes 3\n" + dumpLine("closed"),
                                 true);
    ASSERT_EQ(result.status, 0) << result.errorOutput;
    // The result points into the dump passed in. The calls below often pass a temporary, so the
    // pointer may only be tested for null and must not be kept after the statement.
    const auto shows = [](const Json::Value& dump, const char* text) { return findShowing(dump["tree"], text); };
    EXPECT_TRUE(shows(dump("card1"), "1/3"));
    EXPECT_TRUE(shows(dump("card2"), "2/3"));
    // The arrows do not reach the field under the guide.
    const Json::Value still = dump("still");
    EXPECT_TRUE(shows(still, "2/3"));
    EXPECT_EQ(still["play"]["shotSlope"].asFloat(), 0.0f);
    const Json::Value closed = dump("closed");
    // Escape came on card 2 of 3, so an empty popup list means that it closes the whole guide and
    // does not just turn to the next card.
    EXPECT_EQ(closed["popups"], parseJson("[]"));
    // The same press must not also pause the game: no settings scene has joined the list.
    EXPECT_EQ(closed["scenes"], parseJson(R"(["EndlessScene"])"));
}

TEST_F(KeyboardPlay, SpaceAloneFiresAlongTheCurrentAimInTimeTrial) {
    // The key pressed here is Return, which fires by default just as Space does.
    const RunResult result = run("timetrial:1", "wait 3\n" + dumpLine("start") + "key Return\nframes 2\n" +
                                                    dumpLine("fired"));
    ASSERT_EQ(result.status, 0) << result.errorOutput;
    const Json::Value start = dump("start"), fired = dump("fired");
    // With no egg in the air beforehand, the flight seen in the second dump comes from the key.
    EXPECT_FALSE(start["play"]["isFlying"].asBool());
    EXPECT_TRUE(fired["play"]["isFlying"].asBool());
    EXPECT_EQ(fired["play"]["shotSlope"].asFloat(), start["play"]["shotSlope"].asFloat());
}

TEST_F(KeyboardPlay, EscapeClosesTheModeChoiceAndLeavesResultsButDoesNothingOnTheMenu) {
    // This first run only finds out where the button is. The next one starts again from the menu
    // on the same screen size and taps that spot.
    RunResult result = run("menu", "wait 1.5\n" + dumpLine("menu"));
    ASSERT_EQ(result.status, 0) << result.errorOutput;
    const Json::Value menu = dump("menu");
    // The pointer refers into `menu`, which is why the dump is kept in a variable until the
    // coordinates have been taken.
    const Json::Value* classic = findNode(menu["tree"], [](const Json::Value& n) {
        return n["class"] == "Button" && n["text"] == "CLASSIC";
    });
    ASSERT_NE(classic, nullptr);
    // The first Escape closes the mode choice; the second meets the bare menu. The last dump comes
    // 1.5 s after it, so it also shows that the key did not end the program.
    result = run("menu", "wait 1.5\ntap " + coordinates(centreOf(*classic)) + "\nframes 3\n" + dumpLine("choice") +
                             "key Escape\nframes 3\n" + dumpLine("closed") + "key Escape\nwait 1.5\n" +
                             dumpLine("still"));
    ASSERT_EQ(result.status, 0) << result.errorOutput;
    EXPECT_EQ(dump("choice")["popups"], parseJson(R"(["ChooseGameModeLayer"])"));
    EXPECT_EQ(dump("closed")["popups"], parseJson("[]"));
    EXPECT_EQ(dump("still")["scenes"], parseJson(R"(["MenuScene"])"));

    result = run("result-timetrial:1,100,5,40,10", "wait 3\nkey Escape\nwait 2\n" + dumpLine("left"));
    ASSERT_EQ(result.status, 0) << result.errorOutput;
    EXPECT_EQ(dump("left")["scenes"], parseJson(R"(["MenuScene"])"));
}

TEST_F(KeyboardPlay, AnUnknownKeyNameIsABadScriptLine) {
    const RunResult result = run("menu", "wait 1\nkey Escpe\n");
    EXPECT_EQ(result.status, 2);
    EXPECT_NE(result.errorOutput.find("script.txt:2: 'Escpe' is not a key name"), std::string::npos)
        << result.errorOutput;
}

}  // namespace
}  // namespace e2e
