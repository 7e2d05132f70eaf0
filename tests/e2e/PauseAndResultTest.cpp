/*
 * Looks up controls in the dump of one run and taps or drags them in the next, then compares
 * dumps, pixels, host calls and the settings file. Each test has its own temporary directory, and
 * inside it a data directory carries saved values from one run to the next. Preparatory looks can
 * use a separate data directory, so what they save does not reach the run under test. The last
 * test starts the program with bad start values and expects it to refuse them.
 */
#include <gtest/gtest.h>
#include <json/value.h>

#include <sstream>

#include "DumpTree.h"
#include "OvivolleyRun.h"

// The pause screen over a real Classic game and the two result screens, driven through the real
// program headless on a 640 × 1136 screen (design 320 × 568) and checked on their dumps and
// screenshots.
namespace e2e {
namespace {

class PauseAndResult : public ::testing::Test {
protected:
    // Runs `script` headless on the tall screen with the tree in dumps; `data` names the data dir.
    RunResult run(const std::string& start, const std::string& script, const std::string& data = "data") {
        // Script and dump files are overwritten by later runs, so a dump has to be read before its
        // name is used again. The exit status is left to the caller.
        writeFile(dir.file("script.txt"), script);
        RunResult result =
            runOvivolley({"--headless", "--script", dir.file("script.txt"), "--data-dir", dir.file(data),
                          "--start", start, "--seed", "7", "--tree", "--screen", "640x1136"});
        EXPECT_EQ(result.errorOutput.find("missing picture"), std::string::npos) << result.errorOutput;
        return result;
    }
    // The dump is parsed before returning, so a second call may reuse look.json. A failed run
    // fails the test here without stopping it.
    Json::Value dumpAfter(const std::string& start, const std::string& wait,
                          const std::string& data = "data") {
        const RunResult result = run(start, wait + "\ndump " + dir.file("look.json") + "\n", data);
        EXPECT_EQ(result.status, 0) << result.errorOutput;
        return parseJson(readFile(dir.file("look.json")));
    }
    TempDir dir;
};

TEST_F(PauseAndResult, PauseSliderAt37DimsTheResumedGameAndIsStored) {
    // Where the controls are, from a look at each screen on its own.
    const Json::Value game = dumpAfter("classic:2", "wait 1.5", "look");
    // The pause screen is started on its own to find its slider and button; the scripted run below
    // reaches it through the game. Both use the same screen size, so the positions carry over.
    const Json::Value screen = dumpAfter("settings:0", "wait 0.5", "look");
    const Json::Value* pauseButton = findShowing(game["tree"], "btn_pause.png");
    const Json::Value* slider = findShowing(screen["tree"], "setting_status_bar_bg.png");
    const Json::Value* resume = findShowing(screen["tree"], "RESUME");
    ASSERT_TRUE(pauseButton && slider && resume);
    const Json::Value& track = (*slider)["worldBox"];
    // A worldBox is [x, y, width, height]. For a track [60, 300, 200, 10] the drag runs at height
    // 305 from x = 260 to 60 + 0.37 × 200 = 134.
    const float y = track[1].asFloat() + track[3].asFloat() / 2;
    const float right = track[0].asFloat() + track[2].asFloat(),
                at37 = track[0].asFloat() + 0.37f * track[2].asFloat();

    // One run does it all: pause, picture and dump, drag, resume, second dump. The first dump has
    // to come before the drag and the second after the resume, or the two states could not be told
    // apart.
    std::ostringstream script;
    script << "wait 1.5\ntap " << coordinates(centreOf(*pauseButton)) << "\nwait 1.5\n"
           << "screenshot " << dir.file("pause.png") << "\ndump " << dir.file("paused.json") << "\n"
           << "drag " << right << " " << y << " " << at37 << " " << y << " 0.25\n"
           << "tap " << coordinates(centreOf(*resume)) << "\nwait 1.5\n"
           << "dump " << dir.file("resumed.json") << "\n";
    const RunResult result = run("classic:2", script.str());
    ASSERT_EQ(result.status, 0) << result.errorOutput;

    const Json::Value paused = parseJson(readFile(dir.file("paused.json")));
    // The game stays beneath the pause screen.
    EXPECT_EQ(paused["scenes"], parseJson(R"(["EndlessScene","GameSettingScene"])"));
    EXPECT_TRUE(findShowing(paused["tree"], "GAME SETTINGS"));
    const Json::Value* tick = findShowing(paused["tree"], "btn_check.png");
    ASSERT_TRUE(tick);
    EXPECT_TRUE((*tick)["visible"].asBool());
    // The panel's cream face shows through in the middle of the picture.
    const Picture picture = decodePng(dir.file("pause.png"));
    ASSERT_EQ(picture.width, 640);
    const Json::Value* panel = findShowing(paused["tree"], "background_options.png");
    ASSERT_TRUE(panel);
    // A channel may differ by less than 40. 10000 pixels equal a patch of 50 × 50 design units,
    // far more than stray edges or lettering of a similar colour would be expected to give.
    EXPECT_GT(picture.countNear((*panel)["worldBox"], {250, 240, 215}), 10000);

    const Json::Value resumed = parseJson(readFile(dir.file("resumed.json")));
    EXPECT_EQ(resumed["scenes"], parseJson(R"(["EndlessScene"])"));
    // An exact comparison: the drag must leave the whole number 37, not a fraction close to it.
    EXPECT_EQ(resumed["globals"]["backgroundBrightness"].asFloat(), 37.0f);
    const Json::Value* background = findShowing(resumed["tree"], "background_play.png");
    ASSERT_TRUE(background);
    // 0.37 × 255 is 94.35, so the background is drawn with an opacity of 94.
    EXPECT_EQ((*background)["opacity"].asInt(), 94) << "37 % of 255, truncated";
    // Other analytics events may be logged in the same run, so one matching call among them is
    // enough.
    bool resumeReported = false;
    for (const Json::Value& args : hostCallsOf(resumed, "logFirebaseAnalyticsEvent"))
        resumeReported |= args[0].asString() == "resumeGame" && args[1].asString() == "Endless";
    EXPECT_TRUE(resumeReported);
    // This is the data directory of the scripted run; the looks wrote to their own. The sound
    // entry is expected as well, though only the slider was moved.
    const std::string stored = readFile(dir.file("data/settings.xml"));
    EXPECT_NE(stored.find(R"(<entry key="bgBrightness" type="float">37</entry>)"), std::string::npos)
        << stored;
    EXPECT_NE(stored.find(R"(<entry key="isSoundOn" type="bool">true</entry>)"), std::string::npos) << stored;
}

TEST_F(PauseAndResult, PauseWithoutAChangeWritesNoSettings) {
    const Json::Value screen = dumpAfter("settings:1", "wait 0.5", "look");
    const Json::Value* resume = findShowing(screen["tree"], "RESUME");
    ASSERT_TRUE(resume);
    // Uses the default data directory, which no earlier run in this test has touched, so a
    // settings file there could only come from this one.
    const RunResult result = run("settings:1", "wait 0.5\ntap " + coordinates(centreOf(*resume)) + "\nframes 5\n");
    ASSERT_EQ(result.status, 0) << result.errorOutput;
    // readFile gives an empty string for a missing file too, so this holds whether the file is
    // absent or empty.
    EXPECT_EQ(readFile(dir.file("data/settings.xml")), "");
}

TEST_F(PauseAndResult, ClassicResultKeepsAHighScoreOnlyWhenBeaten) {
    // After the 5 s blink the record line stands still; the walls are in after 2 s.
    const std::string look =
        "wait 5.5\nscreenshot " + dir.file("first.png") + "\ndump " + dir.file("first.json") + "\n";
    // The values are skill, seconds, combo, babies, whirleys and score: 75 seconds must show as
    // 01:15. The data directory is new, so there is no earlier score to beat.
    ASSERT_EQ(run("result-classic:2,75,5,3,2,1234567", look).status, 0);
    const Json::Value first = parseJson(readFile(dir.file("first.json")));
    EXPECT_EQ(first["scenes"], parseJson(R"(["EndlessResultScene"])"));
    for (const char* text :
         {"GAME OVER", "01:15", "1234567", "YOU GOT A HIGH SCORE", "RESTART GAME", "MENU", "Log In"})
        EXPECT_TRUE(findShowing(first["tree"], text)) << text;
    // The ".0" matters: jsoncpp holds an integer and a real number unequal even when their values
    // agree.
    EXPECT_EQ(hostCallsOf(first, "submitScore"), (std::vector<Json::Value>{parseJson("[0, 1234567.0]")}));
    EXPECT_EQ(hostCallsOf(first, "checkForInterstitialShowStatus"),
              (std::vector<Json::Value>{parseJson("[true]")}));
    // The score is stored as a float, and 1234567 lies below 16777216 (2 to the power of 24), so
    // it is kept exactly.
    const std::string stored = readFile(dir.file("data/settings.xml"));
    EXPECT_NE(stored.find(R"(<entry key="HighScore" type="float">1234567</entry>)"), std::string::npos)
        << stored;
    const Json::Value* record = findShowing(first["tree"], "YOU GOT A HIGH SCORE");
    ASSERT_TRUE(record);
    const Picture withRecord = decodePng(dir.file("first.png"));
    EXPECT_GT(withRecord.countNear((*record)["worldBox"], {11, 173, 193}), 300) << "the record line is drawn";

    // The same score again: no record, nothing new stored; the twitter text groups the digits.
    const Json::Value* twitter = findShowing(first["tree"], "btn_twitter.png");
    ASSERT_TRUE(twitter);
    // The twitter button's place comes from the first run's dump. The screenshot is taken before
    // the tap and the sign-in event, so it shows the result screen as it stood.
    const std::string again = "wait 5.5\nscreenshot " + dir.file("second.png") + "\ntap " +
                              coordinates(centreOf(*twitter)) + "\nevent 18\nframes 2\ndump " + dir.file("second.json") +
                              "\n";
    // The same data directory as before, so the score now meets its equal in the settings. An
    // equal score must not count as a record.
    ASSERT_EQ(run("result-classic:2,75,5,3,2,1234567", again).status, 0);
    const Json::Value second = parseJson(readFile(dir.file("second.json")));
    EXPECT_FALSE(findShowing(second["tree"], "YOU GOT A HIGH SCORE"));
    // The whole file is compared, so a change to another setting would fail here too.
    EXPECT_EQ(readFile(dir.file("data/settings.xml")), stored);
    // The second tree has no record line to take a box from, so the first run's box is used. There
    // the same colour gave over 300 pixels, and now it must give none.
    EXPECT_EQ(decodePng(dir.file("second.png")).countNear((*record)["worldBox"], {11, 173, 193}), 0);
    EXPECT_EQ(hostCallsOf(second, "postToTwitter"),
              (std::vector<Json::Value>{parseJson(R"(["OMG! I has get score 1,234,567 in #Ovivolley"])")}));
    // The button is checked as visible before the sign-in, so that its being hidden afterwards
    // means something.
    ASSERT_TRUE(findButtonHolding(first["tree"], "Log In"));
    EXPECT_TRUE((*findButtonHolding(first["tree"], "Log In"))["visible"].asBool());
    const Json::Value* logIn = findButtonHolding(second["tree"], "Log In");
    ASSERT_TRUE(logIn);
    EXPECT_FALSE((*logIn)["visible"].asBool()) << "a sign-in (event 18) hides it";
}

TEST_F(PauseAndResult, TimeTrialResultReportsMillisecondsAndTheShorterTime) {
    const std::string look =
        "wait 5.5\nscreenshot " + dir.file("trial.png") + "\ndump " + dir.file("trial.json") + "\n";
    // Skill 3 with 90 seconds, then 15, 120 and 30 for the counts on the screen. With a new data
    // directory no time is stored yet, and the first one counts as the shorter.
    ASSERT_EQ(run("result-timetrial:3,90,15,120,30", look).status, 0);
    const Json::Value trial = parseJson(readFile(dir.file("trial.json")));
    EXPECT_EQ(trial["scenes"], parseJson(R"(["TimeTrialResultScene"])"));
    for (const char* text : {"1:30", "Rows Cleared:", "15", "120", "30", "YOU GOT A SHORTER TIME"})
        EXPECT_TRUE(findShowing(trial["tree"], text)) << text;
    EXPECT_FALSE(findShowing(trial["tree"], "Final Score:"));
    // The host gets milliseconds, 90 × 1000 = 90000, while the settings file below keeps the plain
    // 90 seconds.
    EXPECT_EQ(hostCallsOf(trial, "submitScore"), (std::vector<Json::Value>{parseJson("[1, 90000.0]")}));
    const std::string stored = readFile(dir.file("data/settings.xml"));
    EXPECT_NE(stored.find(R"(<entry key="TimeTrialGameTime" type="float">90</entry>)"), std::string::npos)
        << stored;
    const Picture picture = decodePng(dir.file("trial.png"));
    const Json::Value* record = findShowing(trial["tree"], "YOU GOT A SHORTER TIME");
    ASSERT_TRUE(record);
    // The line must also be drawn: a node in the tree alone would not show that its text reached
    // the screen.
    EXPECT_GT(picture.countNear((*record)["worldBox"], {11, 173, 193}), 300);
}

TEST_F(PauseAndResult, BadStarterArgumentsStopBeforeAnythingRuns) {
    // Each start value breaks one rule: no mode, a mode out of range, too few values, a skill out
    // of range, a negative number, and one above 2147483647. The messages are fragments, so the
    // error output may say more around them.
    const struct {
        const char* start;
        const char* message;
    } cases[] = {
        {"settings", "settings:MODE"},
        {"settings:2", "MODE is 0 (classic) or 1 (time trial), not '2'"},
        {"result-classic:2,75", "wants 6 values SKILL,SECONDS,COMBO,BABIES,WHIRLEYS,SCORE"},
        {"result-classic:4,1,1,1,1,1", "SKILL is 1 (easy), 2 (normal) or 3 (hard), not '4'"},
        {"result-timetrial:2,-1,0,0,0", "SECONDS is a whole number from 0 to 2147483647, not '-1'"},
        {"result-timetrial:2,1,0,0,99999999999", "DROPPED is a whole number"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.start);
        // Started directly instead of through run(), which would add a script and a data
        // directory. The bad start value is then left as the reason for exit status 2.
        const RunResult result = runOvivolley({"--headless", "--frames", "1", "--start", c.start});
        EXPECT_EQ(result.status, 2);
        EXPECT_NE(result.errorOutput.find(c.message), std::string::npos) << result.errorOutput;
    }
}

}  // namespace
}  // namespace e2e
