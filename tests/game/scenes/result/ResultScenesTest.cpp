/*
 * Checks the screens shown at the end of an endless and a time-trial game: which records they
 * store, the rows they print, what they report to the host and where their buttons lead. The
 * fixture passes fixed game figures to `createScene`, and entering the scene stores a record,
 * submits the score and asks about an interstitial. Tests then read the panel's labels, the
 * settings file and the recorded host calls. A tap only queues touches, so a frame has to run
 * before its effect can be checked. Tests that open several screens call `director().reset()` in
 * between, because `show` always starts a first scene.
 */
#include <cmath>
#include <limits>
#include <optional>

#include "engine/ui/Button.h"
#include "game/online/CJsonSerializer.h"
#include "game/online/GameSettings.h"
#include "game/scenes/result/EndlessResultScene.h"
#include "game/scenes/result/TimeTrialResultScene.h"
#include "scenes/result/ScreenTestSupport.h"

namespace {

using engine::HostValue;

class ResultScenes : public game::testing::ScreenTest {
protected:
    // The figures 4, 3 and 2 come back in the rows "Best Combo:", "Basics Hatched:" and "Whirleys
    // Whacked:".
    EndlessResultScene* showClassic(long seconds, long score, GameSkills skill = SKILL_NORMAL) {
        engine::Scene* scene = EndlessResultScene::createScene(skill, seconds, 4, 3, 2, score);
        show(scene);
        return layerOf<EndlessResultScene>(scene);
    }
    // The figures 15, 120 and 30 come back as rows cleared, eggs broken and eggs dropped.
    TimeTrialResultScene* showTimeTrial(long seconds, GameSkills skill = SKILL_HARD) {
        engine::Scene* scene = TimeTrialResultScene::createScene(skill, seconds, 15, 120, 30);
        show(scene);
        return layerOf<TimeTrialResultScene>(scene);
    }
    void storeRecord(const char* key, float value) {
        engine::SettingsStore::shared().setFloatForKey(key, value);
        // `storedRecord` reads the file through a fresh store, so a value that was not flushed
        // would be missed.
        engine::SettingsStore::shared().flush();
    }
    std::optional<float> storedRecord(const char* key) {
        engine::SettingsStore store = storedSettings();
        // An empty result keeps "never stored" apart from a stored 0, which the record tests need
        // to tell apart.
        if (!store.hasValueForKey(key)) return std::nullopt;
        return store.getFloatForKey(key);
    }
    // The value label on the caption's row.
    static std::string rowValue(const ResultSceneBase* scene, const std::string& caption) {
        // A caption and its value are two separate labels joined only by an equal Y, so the value
        // is the other label at exactly that height. The bracketed texts returned on failure make
        // a failed expectation say what was not found.
        const engine::Label* captionLabel = labelWithText(scene->getPanel(), caption);
        if (!captionLabel) return "<no row " + caption + ">";
        for (engine::Node* child : scene->getPanel()->getChildren())
            if (auto* label = dynamic_cast<engine::Label*>(child);
                label && label != captionLabel && label->getPositionY() == captionLabel->getPositionY())
                return label->getString();
        return "<no value>";
    }
    static bool showsLabel(const ResultSceneBase* scene, const char* text) {
        return labelWithText(scene->getPanel(), text) != nullptr;
    }
    // A stand-in for a scene of another folder that the slot would open.
    static engine::Scene* stubScene() { return engine::Scene::create(); }
};

TEST_F(ResultScenes, ClassicHighScoreIsKeptOnlyWhenStrictlyBeaten) {
    // A new record needs more than the stored one: 501 beats 500, a second 500 does not. Damaged
    // values count as no record, which reads as 0. With −5 stored, a score of 0 is therefore not
    // new although it is the larger number, while 3 is.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* what;
        std::optional<float> stored;
        long score;
        bool isNew;
    };
    const Case cases[] = {
        {"first game with points", std::nullopt, 1, true},
        {"first game without points", std::nullopt, 0, false},
        {"equal score", 500.0f, 500, false},
        {"one more", 500.0f, 501, true},
        {"lower score", 500.0f, 20, false},
        {"damaged NaN reads as none", nan, 10, true},
        {"damaged negative reads as none", -5.0f, 0, false},
        {"damaged negative, then points", -5.0f, 3, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts without a record on disk, or the score of the case before would decide
        // this one.
        engine::SettingsStore::shared().deleteValueForKey("HighScore");
        engine::SettingsStore::shared().flush();
        if (c.stored) storeRecord("HighScore", *c.stored);
        const std::optional<float> before = storedRecord("HighScore");

        EndlessResultScene* scene = showClassic(60, c.score);
        EXPECT_EQ(showsLabel(scene, "YOU GOT A HIGH SCORE"), c.isNew);
        const std::optional<float> after = storedRecord("HighScore");
        if (c.isNew) {
            EXPECT_EQ(after, static_cast<float>(c.score));
        } else if (before && !std::isnan(*before)) {
            // The damaged −5 is also left on disk as it was when the game sets no record.
            EXPECT_EQ(after, before) << "nothing is written";
        } else {
            // Reached when there was no record before, or a NaN. NaN does not equal itself, so
            // only the presence of a value can be compared here.
            EXPECT_EQ(after.has_value(), before.has_value()) << "nothing is written";
        }
        // The next case starts its scene with `runWithScene`, so the running one is dropped first.
        director().reset();
    }
}

TEST_F(ResultScenes, TimeTrialBestTimeIsTheShortestAndZeroMeansNone) {
    // Shorter is better here: 119 beats 120, while 120 and 121 do not. A plain comparison would
    // let a stored 0 or −1 stand forever, since no game is that short, so such values and NaN
    // count as no record and even 900 seconds is a best.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* what;
        std::optional<float> stored;
        long seconds;
        bool isNew;
    };
    const Case cases[] = {
        {"first game", std::nullopt, 300, true},
        {"stored 0.0: every game is a best", 0.0f, 900, true},
        {"equal time", 120.0f, 120, false},
        {"shorter", 120.0f, 119, true},
        {"longer", 120.0f, 121, false},
        {"damaged NaN reads as none", nan, 500, true},
        {"damaged negative reads as none", -1.0f, 500, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine::SettingsStore::shared().deleteValueForKey("TimeTrialGameTime");
        if (c.stored) storeRecord("TimeTrialGameTime", *c.stored);
        const std::optional<float> before = storedRecord("TimeTrialGameTime");

        TimeTrialResultScene* scene = showTimeTrial(c.seconds);
        EXPECT_EQ(showsLabel(scene, "YOU GOT A SHORTER TIME"), c.isNew);
        if (c.isNew) {
            EXPECT_EQ(storedRecord("TimeTrialGameTime"), static_cast<float>(c.seconds));
        } else {
            // The cases without a new record all have 120 stored, so a direct comparison works
            // without the NaN branch of the classic test.
            EXPECT_EQ(storedRecord("TimeTrialGameTime"), before) << "nothing is written";
        }
        director().reset();
    }
}

TEST_F(ResultScenes, GameTimeRowsOfBothModes) {
    // The classic screen pads the minutes to two digits and the time-trial screen does not: 75
    // seconds give "01:15" and "1:15". Minutes never roll over into hours in either, so 3600 gives
    // "60:00" and 6000 gives "100:00".
    struct Case {
        long seconds;
        const char* classic;
        const char* timeTrial;
    };
    const Case cases[] = {
        {0, "00:00", "0:00"},       {59, "00:59", "0:59"},    {75, "01:15", "1:15"},
        {600, "10:00", "10:00"},    {3599, "59:59", "59:59"}, {3600, "60:00", "60:00"},
        {6000, "100:00", "100:00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seconds);
        EXPECT_EQ(rowValue(showClassic(c.seconds, 0), "Game Time:"), c.classic);
        director().reset();
        EXPECT_EQ(rowValue(showTimeTrial(c.seconds), "Game Time:"), c.timeTrial);
        director().reset();
    }
}

TEST_F(ResultScenes, ClassicRowsLeaderboardAndShares) {
    EndlessResultScene* scene = showClassic(75, 1234567, SKILL_NORMAL);
    EXPECT_EQ(rowValue(scene, "Best Combo:"), "4");
    EXPECT_EQ(rowValue(scene, "Basics Hatched:"), "3");
    EXPECT_EQ(rowValue(scene, "Whirleys Whacked:"), "2");
    EXPECT_EQ(rowValue(scene, "Final Score:"), "1234567");
    // This row belongs to the time-trial panel only.
    EXPECT_EQ(labelWithText(scene->getPanel(), "Eggs Broken:"), nullptr);
    ASSERT_EQ(callsOf("submitScore").size(), 1u);
    // The first argument tells the boards apart, 0 for classic and 1 for time trial. The score
    // travels as a float, which holds 1234567 exactly because it is below 2^24.
    EXPECT_EQ(callsOf("submitScore")[0].args, (std::vector<HostValue>{0, 1234567.0f}));

    engine::HostBridge::shared().clearRecordedCalls();
    // The three taps are queued together and dispatched in one frame, so each needs its own finger
    // id. The expected reports follow the order of the taps.
    tap(scene->getFacebookButton());
    tap(scene->getTwitterButton(), 2);
    tap(scene->getShareButton(), 3);
    runFrames(1);
    EXPECT_EQ(callsOf("shareAppLinkOnFaceBook").size(), 1u);
    // Only the shared text groups the digits with commas; the panel row and the analytics value
    // stay plain.
    const std::string text = "OMG! I has get score 1,234,567 in #Ovivolley";
    ASSERT_EQ(callsOf("postToTwitter").size(), 1u);
    EXPECT_EQ(callsOf("postToTwitter")[0].args, (std::vector<HostValue>{text}));
    ASSERT_EQ(callsOf("shareNow").size(), 1u);
    EXPECT_EQ(callsOf("shareNow")[0].args, (std::vector<HostValue>{text}));
    EXPECT_EQ(analytics(), (std::vector<std::string>{"shareFacebook_Endless_Normal/btnShareFacebook/1234567",
                                                     "shareTwitter_Endless_Normal/btnShareTwitter/1234567",
                                                     "shareNow_Endless_Normal/btnShareNow/1234567"}));
}

TEST_F(ResultScenes, TimeTrialReportsMillisecondsAndSharesItsTime) {
    TimeTrialResultScene* scene = showTimeTrial(90, SKILL_HARD);
    EXPECT_EQ(rowValue(scene, "Rows Cleared:"), "15");
    EXPECT_EQ(rowValue(scene, "Eggs Broken:"), "120");
    EXPECT_EQ(rowValue(scene, "Eggs Dropped:"), "30");
    EXPECT_EQ(labelWithText(scene->getPanel(), "Final Score:"), nullptr);
    ASSERT_EQ(callsOf("submitScore").size(), 1u);
    // The leaderboard gets milliseconds, 90 × 1000 = 90000, while the analytics report below keeps
    // the 90 seconds.
    EXPECT_EQ(callsOf("submitScore")[0].args, (std::vector<HostValue>{1, 90000.0f}));
    EXPECT_EQ(analytics().at(0), "score_TimeTrial_Hard/timeTrialScore/90");
    // The caption is made from the argument, not from the game shown: 75 gives 1:15 on a screen
    // whose own time is 1:30.
    EXPECT_EQ(scene->getStringCaption(75), "OMG! I has get highscore with time 1:15 in #Ovivolley");

    engine::HostBridge::shared().clearRecordedCalls();
    tap(scene->getShareButton());
    runFrames(1);
    ASSERT_EQ(callsOf("shareNow").size(), 1u);
    EXPECT_EQ(callsOf("shareNow")[0].args,
              (std::vector<HostValue>{std::string("OMG! I has get highscore with time 1:30 in #Ovivolley")}));
    EXPECT_EQ(analytics(), (std::vector<std::string>{"shareNow_TimeTrial_Hard/btnShareNow/90"}));
}

TEST_F(ResultScenes, ClassicRestartOpensTheSameSkillAndIgnoresTapsDuringTheFade) {
    int menus = 0;
    // Counts the requests for a menu, so the test can show that the tap made during the fade never
    // got that far.
    SceneDirectory::createMenuScene = [&](bool, GAME_MODE) {
        ++menus;
        return stubScene();
    };
    EndlessResultScene* scene = showClassic(30, 10, SKILL_HARD);
    engine::HostBridge::shared().clearRecordedCalls();
    tap(scene->getRestartButton());
    runFrames(1);
    EXPECT_FALSE(director().isInputDispatchingEnabled());
    // The new game reports its start as it is made, before the restart report.
    EXPECT_EQ(analytics(), (std::vector<std::string>{"play_Endless_Hard/play/1",
                                                     "restartGame_Endless_Hard/btnRestartGame/1"}));

    tap(scene->getMenuButton());  // during the fade
    // Enough frames for the fade to end, so both the ignored tap and the return of input can be
    // checked.
    runFrames(90);
    EXPECT_EQ(menus, 0);
    EXPECT_EQ(runningLayerName(), "EndlessScene");
    EXPECT_TRUE(director().isInputDispatchingEnabled()) << "the fade's end switches input back on";
}

TEST_F(ResultScenes, MenuButtonsOpenTheClassicMenuWithoutInterstitialFlag) {
    std::vector<std::pair<bool, GAME_MODE>> asked;
    SceneDirectory::createMenuScene = [&](bool flag, GAME_MODE mode) {
        asked.emplace_back(flag, mode);
        return stubScene();
    };
    tap(showClassic(30, 10)->getMenuButton());
    runFrames(1);
    EXPECT_FALSE(director().isInputDispatchingEnabled());
    // Entering the screen makes reports of its own, so only the last one is compared.
    EXPECT_EQ(analytics().back(), "btnClick/btnBackScoreToMenu/1");
    // Ends the change of scene that is still under way before the second screen is shown.
    director().reset();

    TimeTrialResultScene* scene = showTimeTrial(30);
    tap(scene->getMenuButton(), 1);
    tap(scene->getMenuButton(), 2);  // two fingers lifted in one frame ask once
    runFrames(1);
    // Three taps on two screens give two requests, one for each screen. The time-trial screen asks
    // for the endless menu as well.
    EXPECT_EQ(asked, (std::vector<std::pair<bool, GAME_MODE>>{{false, MODE_ENDLESS}, {false, MODE_ENDLESS}}));
}

TEST_F(ResultScenes, TimeTrialRestartGoesThroughItsSlot) {
    std::vector<GameSkills> asked;
    // The slot receives the skill of the finished game, so an easy game must restart as an easy
    // one.
    SceneDirectory::createTimeTrialScene = [&](GameSkills skill) {
        asked.push_back(skill);
        return stubScene();
    };
    TimeTrialResultScene* scene = showTimeTrial(30, SKILL_EASY);
    engine::HostBridge::shared().clearRecordedCalls();
    tap(scene->getRestartButton());
    runFrames(1);
    EXPECT_EQ(asked, (std::vector<GameSkills>{SKILL_EASY}));
    // No "play" report comes first, unlike in the classic restart, because the stub scene starts
    // no game.
    EXPECT_EQ(analytics(), (std::vector<std::string>{"restartGame_TimeTrial_Easy/btnRestartGame/1"}));
}

TEST_F(ResultScenes, AnEmptySlotIsLoggedAndTheSceneStaysUsable) {
    // This test fills no slot, so the menu button finds nothing to open. The screen must then
    // stay, take input again and send no click report.
    EndlessResultScene* classic = showClassic(30, 10);
    engine::HostBridge::shared().clearRecordedCalls();
    tap(classic->getMenuButton());
    runFrames(70);
    EXPECT_EQ(runningLayerName(), "EndlessResultScene");
    EXPECT_TRUE(director().isInputDispatchingEnabled()) << "input must not stay off when nothing opens";
    EXPECT_TRUE(analytics().empty());
    director().reset();

    tap(showTimeTrial(30)->getRestartButton());
    runFrames(70);
    EXPECT_EQ(runningLayerName(), "TimeTrialResultScene");
    bool logged = false;
    // One matching line among all those logged is enough.
    for (const std::string& line : logLines) logged |= line.find("no restart scene") != std::string::npos;
    EXPECT_TRUE(logged);
}

TEST_F(ResultScenes, LogInButtonOnlyWithoutASignedInPlayer) {
    // The flag is set before the screen is made, because it decides whether the button is created
    // at all.
    GlobalConstant::isAuthenticatePlayer = true;
    EXPECT_EQ(showClassic(30, 10)->getLogInButton(), nullptr);
    director().reset();

    GlobalConstant::isAuthenticatePlayer = false;
    TimeTrialResultScene* scene = showTimeTrial(30);
    engine::ui::Button* logIn = scene->getLogInButton();
    ASSERT_NE(logIn, nullptr);
    EXPECT_NE(labelWithText(logIn->getRendererNormal(), "Log In"), nullptr);
    tap(logIn);
    runFrames(1);
    EXPECT_EQ(callsOf("logInToGamePlayServices").size(), 1u);

    // Event 18 tells the screen that the player has signed in: it sets the flag and hides the
    // existing button without a new screen.
    CommonFunction::SendBroadCastGameEvent(18, nullptr);
    EXPECT_TRUE(GlobalConstant::isAuthenticatePlayer);
    EXPECT_FALSE(logIn->isVisible());
}

TEST_F(ResultScenes, InterstitialIsAskedOnEveryEntryAndShownAfterOneSecond) {
    GlobalConstant::waitForShowInterstitialAdsCounter = 0;
    // Each entry raises the counter by one, and the host is told whether it has reached the
    // threshold. With the default of 1 the first entry already gives 1 and sends true.
    showClassic(30, 10);  // no game settings yet: the default threshold of 1
    ASSERT_EQ(callsOf("checkForInterstitialShowStatus").size(), 1u);
    EXPECT_EQ(callsOf("checkForInterstitialShowStatus")[0].args, (std::vector<HostValue>{true}));
    EXPECT_EQ(GlobalConstant::waitForShowInterstitialAdsCounter, 1);

    CommonFunction::SendBroadCastGameEvent(9, nullptr);  // not ready: the counter stays
    EXPECT_EQ(GlobalConstant::waitForShowInterstitialAdsCounter, 1);
    director().reset();

    auto* settings = new GameSettings();
    Json::Value root;
    // The threshold is now 3 and the counter stands at 1. The next entry makes it 2 and sends
    // false, the one after makes it 3 and sends true.
    ASSERT_TRUE(CJsonSerializer::Parse(R"({"interstitialAdCounter":3})", root));
    settings->Deserialize(root);
    GameBaseLayer::setGameSettings(settings);
    engine::HostBridge::shared().clearRecordedCalls();
    showTimeTrial(30);  // the second entry since the last interstitial
    director().reset();
    showTimeTrial(30);
    const auto asks = callsOf("checkForInterstitialShowStatus");
    ASSERT_EQ(asks.size(), 2u);
    EXPECT_EQ(asks[0].args, (std::vector<HostValue>{false}));
    EXPECT_EQ(asks[1].args, (std::vector<HostValue>{true}));

    engine::HostBridge::shared().clearRecordedCalls();
    // Event 8 reports that the interstitial is ready. Input goes off at once and stays off during
    // the wait, so no button can leave the screen before the ad.
    CommonFunction::SendBroadCastGameEvent(8, nullptr);
    EXPECT_FALSE(director().isInputDispatchingEnabled());
    // At 60 frames a second, 59 frames fall just short of the one second wait. The two that follow
    // pass it with one to spare for rounding.
    runFrames(59);
    EXPECT_TRUE(callsOf("showInterstitialAds").empty());
    runFrames(2);
    EXPECT_EQ(callsOf("showInterstitialAds").size(), 1u);
    EXPECT_EQ(analytics(), (std::vector<std::string>{"showInterstitial/TimeTrial/1"}));
    EXPECT_TRUE(director().isInputDispatchingEnabled());
    // Showing the ad starts the count again from 0, whereas the "not ready" event above left it
    // alone.
    EXPECT_EQ(GlobalConstant::waitForShowInterstitialAdsCounter, 0);
}

}  // namespace
