/*
 * Exercises the main menu: where its buttons stand, what they do, and what entering the menu sets
 * off. Tests open the menu in the running director, tap its buttons or broadcast host events, and
 * then read the recorded host calls, the played sounds and the global settings. The interstitial
 * counter and the time of the last bonus answer are global and outlive a single menu, so tests set
 * them or follow them across several entries. A subclass of the menu counts bonus requests in
 * place of sending them.
 */
#include <fstream>
#include <functional>

#include "MenuTestSupport.h"
#include "engine/ui/Button.h"
#include "game/scenes/base/GameEventId.h"
#include "game/scenes/menu/ChooseGameModeLayer.h"
#include "game/scenes/menu/MenuLayout.h"
#include "game/scenes/menu/MenuScene.h"

namespace {

using game::testing::MenuTest;

// Counts the daily-bonus requests the menu's entry sends.
class CountingMenu : public MenuScene {
public:
    static engine::Scene* createScene(int& requests) {
        auto* layer = new CountingMenu();
        // The counter is set before init so that a request made at any point from then on has
        // somewhere to go. It is held by address and must outlive the layer's last entry.
        layer->_requests = &requests;
        // EXPECT and not ASSERT, because ASSERT returns without a value and this function has to
        // return a scene.
        EXPECT_TRUE(layer->init(false, MODE_ENDLESS));
        layer->autorelease();
        engine::Scene* scene = engine::Scene::create();
        scene->addChild(layer);
        return scene;
    }

protected:
    // Replaces the real request, so no service is needed and no answer ever moves the time of the
    // last one.
    void sendCheckDailyBonus() override { ++*_requests; }
    int* _requests = nullptr;
};

class MenuSceneTest : public MenuTest {
protected:
    // Each call shows a new menu in place of the one before, so a pointer from an earlier call
    // must not be used afterwards.
    MenuScene* openMenu(bool showInterstitial = false, GAME_MODE mode = MODE_ENDLESS) {
        show(MenuScene::createScene(showInterstitial, mode));
        return runningLayer<MenuScene>();
    }
    // Reads the file byte for byte, white space included, so two readings can be compared for any
    // change. A missing file gives an empty string.
    std::string readStoreFile() const {
        std::ifstream file(storeFile());
        return std::string(std::istreambuf_iterator<char>(file), {});
    }
    ChooseGameModeLayer* choiceLayerOf(MenuScene* menu) {
        for (engine::Node* child : menu->getChildren())
            if (auto* choice = dynamic_cast<ChooseGameModeLayer*>(child)) return choice;
        return nullptr;
    }
};

TEST_F(MenuSceneTest, PlayButtonsSitAroundABaseLineThatDropsForScreensJustOverOneAndAHalf) {
    struct Case {
        float height;  // of a 320-wide screen
        float baseLine;
    };
    // The ratios are 1.5, 1.52 and 1.6. The first and last put the line at half the height, 240
    // and 256; at 1.52 it drops to 0.45 of it, 486.4 * 0.45 = 218.88.
    for (const Case& c : {Case{480, 240}, Case{486.4f, 218.88f}, Case{512, 256}}) {
        SCOPED_TRACE(c.height);
        EXPECT_NEAR(MenuLayout::playButtonsBaseLine({320, c.height}), c.baseLine, 1e-3);

        // The frame is twice the design size in both directions, so the ratio is the same and the
        // whole design area is shown without borders. It is set before the menu is made, so the
        // buttons are laid out for it.
        director().getView().setFrameSize({640, 2 * c.height});
        director().getView().setDesignResolutionSize(320, c.height, engine::ResolutionPolicy::SHOW_ALL);
        MenuScene* menu = openMenu();
        const engine::Rect classic = menu->getClassicButton()->getBoundingBox();
        const engine::Rect timeTrial = menu->getTimeTrialButton()->getBoundingBox();
        // Each button keeps 12 units from the line, which leaves 24 between the two.
        EXPECT_NEAR(classic.getMinY(), c.baseLine + 12, 1e-3);
        EXPECT_NEAR(timeTrial.getMaxY(), c.baseLine - 12, 1e-3);
        EXPECT_FLOAT_EQ(classic.getMidX(), 160);
    }
}

TEST_F(MenuSceneTest, TheSmallButtonsStandInARowAtTheBottom) {
    MenuScene* menu = openMenu();
    const engine::Rect board = menu->getLeaderboardButton()->getBoundingBox();
    EXPECT_FLOAT_EQ(board.getMidX(), 160);
    // With its centre at 0.8 of its own height, the button's lower edge is 0.3 of that height
    // above the bottom of the screen.
    EXPECT_FLOAT_EQ(board.getMidY(), board.size.height * 0.8f);
    // The neighbours are placed from the leaderboard button's width plus 20 on either side, so a
    // change of its picture moves them too.
    EXPECT_FLOAT_EQ(menu->getSoundButton()->getPositionX(), 160 - board.size.width - 20);
    EXPECT_FLOAT_EQ(menu->getRateButton()->getPositionX(), 160 + board.size.width + 20);
    EXPECT_EQ(menu->getClassicButton()->getTitleText(), "CLASSIC");
    EXPECT_EQ(menu->getTimeTrialButton()->getTitleText(), "TIME TRIAL");
}

TEST_F(MenuSceneTest, TheSoundToggleChangesTheRunningSettingOnlyAndClicksWhenOn) {
    engine::SettingsStore& store = engine::SettingsStore::shared();
    // Writing another key first makes sure there is a file whose content can be compared at the
    // end.
    store.setFloatForKey("bgBrightness", 60);
    ASSERT_TRUE(store.flush());
    const std::string before = readStoreFile();
    GlobalConstant::isSoundOn = true;
    MenuScene* menu = openMenu();
    EXPECT_EQ(menu->getSoundButton()->getNormalPictureName(), "btn_sound_on.png");

    tap(menu->getSoundButton());
    EXPECT_FALSE(GlobalConstant::isSoundOn);
    EXPECT_EQ(menu->getSoundButton()->getNormalPictureName(), "btn_sound_off.png");
    // The setting changes before the click is played, so switching off is silent and switching on
    // is heard.
    EXPECT_TRUE(playedSounds().empty()) << "the click is silent once sound is off";

    tap(menu->getSoundButton());
    EXPECT_TRUE(GlobalConstant::isSoundOn);
    EXPECT_EQ(menu->getSoundButton()->getNormalPictureName(), "btn_sound_on.png");
    EXPECT_EQ(playedSounds(), std::vector<std::string>{"Inchypop.mp3"});

    // The third tap leaves sound off, which differs from the default of on; neither the store in
    // memory nor its file may show it, and the menu opened next must.
    tap(menu->getSoundButton());
    EXPECT_FALSE(store.hasValueForKey("isSoundOn"));
    EXPECT_EQ(readStoreFile(), before) << "only the pause screen writes the store";

    // A menu opened with sound off shows the off picture.
    EXPECT_EQ(openMenu()->getSoundButton()->getNormalPictureName(), "btn_sound_off.png");
}

TEST_F(MenuSceneTest, LeaderboardAndRateCallTheHostAndReportTheClick) {
    struct Case {
        const char* method;
        // The member functions in the table are called with the menu as their object, so each case
        // fetches its button from the menu of its own pass.
        std::function<engine::ui::Button*(MenuScene*)> button;
        engine::HostValue argument;
        const char* item;
    };
    const std::vector<Case> cases = {
        {"showLeaderBoard", &MenuScene::getLeaderboardButton, engine::HostValue{int32_t{0}}, "btnLeaderBoard"},
        {"showRateApp", &MenuScene::getRateButton, engine::HostValue{std::string()}, "btnRateApp"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.method);
        MenuScene* menu = openMenu();
        // Opening the menu makes host calls of its own; they are dropped so that only those of the
        // tap are compared.
        engine::HostBridge::shared().clearRecordedCalls();
        engine::AudioEngine::shared().clearPlayedEffects();
        tap(c.button(menu));
        ASSERT_EQ(callsOf(c.method).size(), 1u);
        // The comparison covers the type as well as the value: a 32-bit zero for one method, an
        // empty string for the other.
        EXPECT_EQ(callsOf(c.method)[0], std::vector<engine::HostValue>{c.argument});
        const std::vector<engine::HostValue> report = {std::string("btnClick"), std::string(c.item), int64_t{1}};
        EXPECT_EQ(callsOf("logFirebaseAnalyticsEvent"), std::vector<std::vector<engine::HostValue>>{report});
        EXPECT_EQ(playedSounds(), std::vector<std::string>{"Inchypop.mp3"});
    }
}

TEST_F(MenuSceneTest, APlayButtonLaysTheChoiceOverTheMenuWhichThenHearsNoTouch) {
    for (GAME_MODE mode : {MODE_ENDLESS, MODE_TIME_TRIAL}) {
        SCOPED_TRACE(mode);
        MenuScene* menu = openMenu();
        tap(mode == MODE_ENDLESS ? menu->getClassicButton() : menu->getTimeTrialButton());
        ChooseGameModeLayer* choice = choiceLayerOf(menu);
        ASSERT_NE(choice, nullptr);
        EXPECT_EQ(choice->getGameMode(), mode);
        EXPECT_EQ(choice->getLocalZOrder(), MenuScene::Z_CHOOSE_GAME_MODE);

        // The sound button lies outside the panel, under the shade.
        const bool soundOn = GlobalConstant::isSoundOn;
        // Taps on three menu buttons follow. Each would leave a trace if it got through: a changed
        // sound setting, a host call or a second panel.
        engine::HostBridge::shared().clearRecordedCalls();
        tap(menu->getSoundButton());
        tap(menu->getLeaderboardButton());
        tap(menu->getClassicButton());
        EXPECT_EQ(GlobalConstant::isSoundOn, soundOn);
        EXPECT_TRUE(callsOf("showLeaderBoard").empty());
        size_t layers = 0;
        // Counted instead of searched for, because a search stops at the first panel and would
        // miss a second one.
        for (engine::Node* child : menu->getChildren()) layers += dynamic_cast<ChooseGameModeLayer*>(child) != nullptr;
        EXPECT_EQ(layers, 1u);
    }
}

TEST_F(MenuSceneTest, TheDailyBonusIsAskedForOnEveryEntryOnceTheLastAnswerIsFifteenMinutesOld) {
    struct Case {
        const char* name;
        long answeredSecondsAgo;  // < 0: never answered
        int requests;
    };
    // The limit itself counts as old enough: 899 seconds ask nothing, 900 ask once.
    const std::vector<Case> cases = {
        {"never answered", -1, 1}, {"answered 899 s ago", 899, 0}, {"answered 900 s ago", 900, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GlobalConstant::lastCheckDailyBonus =
            c.answeredSecondsAgo < 0 ? 0 : engine::Clock::nowSeconds() - c.answeredSecondsAgo;
        int requests = 0;
        show(CountingMenu::createScene(requests));
        EXPECT_EQ(requests, c.requests);
        // Nothing moves the time but an answer: the next entry asks again, or not, alike.
        show(CountingMenu::createScene(requests));
        // The count runs on over both entries, so it ends at 0 or 2.
        EXPECT_EQ(requests, 2 * c.requests);
    }
}

TEST_F(MenuSceneTest, OnlyAMenuOpenedFromThePauseScreenCountsTowardsAnInterstitial) {
    openMenu(false);
    // Settings with a limit of 3 are in place before the second plain entry, so its silence comes
    // from how the menu was opened and not from absent settings.
    CommonFunction::SendBroadCastGameEvent(RECEIVED_GAME_SETTINGS, R"({"interstitialAdCounter":3})");
    openMenu(false);
    EXPECT_TRUE(callsOf("checkForInterstitialShowStatus").empty());
    EXPECT_EQ(GlobalConstant::waitForShowInterstitialAdsCounter, 0);

    for (int entry = 0; entry < 4; ++entry) openMenu(true);
    // The counter goes 1, 2, 3, 4 against a limit of 3, so the third entry is the first one due.
    // It stays due on the fourth, because asking does not reset the counter.
    const std::vector<std::vector<engine::HostValue>> due = {{false}, {false}, {true}, {true}};
    EXPECT_EQ(callsOf("checkForInterstitialShowStatus"), due);
    EXPECT_EQ(GlobalConstant::waitForShowInterstitialAdsCounter, 4);

    // No remote settings at all: they count as their default of one.
    GameBaseLayer::setGameSettings(nullptr);
    // From zero, one entry brings the counter to 1, which already meets the default limit.
    GlobalConstant::waitForShowInterstitialAdsCounter = 0;
    engine::HostBridge::shared().clearRecordedCalls();
    openMenu(true);
    EXPECT_EQ(callsOf("checkForInterstitialShowStatus"), (std::vector<std::vector<engine::HostValue>>{{true}}));
}

TEST_F(MenuSceneTest, AReadyInterstitialShowsAfterASecondWithInputOffMeanwhile) {
    // Any number other than zero will do: the check at the end needs to see it reset by the
    // showing.
    GlobalConstant::waitForShowInterstitialAdsCounter = 5;
    MenuScene* menu = openMenu(true, MODE_TIME_TRIAL);
    engine::HostBridge::shared().clearRecordedCalls();
    CommonFunction::SendBroadCastGameEvent(READY_SHOW_INTERSTITIAL, nullptr);
    EXPECT_FALSE(director().isInputDispatchingEnabled());

    tap(menu->getLeaderboardButton());  // input is off: nothing happens
    EXPECT_TRUE(callsOf("showLeaderBoard").empty());
    // 57 frames are 0.95 s, still short of the delay; three more complete the second.
    runFrames(57);
    EXPECT_TRUE(callsOf("showInterstitialAds").empty()) << "not before 1.0 s";
    runFrames(3);
    EXPECT_EQ(callsOf("showInterstitialAds").size(), 1u);
    // The report names the mode the menu was opened with, here time trial.
    const std::vector<engine::HostValue> report = {std::string("showInterstitial"), std::string("TimeTrial"),
                                                   int64_t{1}};
    EXPECT_EQ(callsOf("logFirebaseAnalyticsEvent"), std::vector<std::vector<engine::HostValue>>{report});
    // Input comes back and the counter returns to zero only with the showing, so the next
    // interstitial is counted from the start.
    EXPECT_TRUE(director().isInputDispatchingEnabled());
    EXPECT_EQ(GlobalConstant::waitForShowInterstitialAdsCounter, 0);

    // Not ready: nothing at all.
    engine::HostBridge::shared().clearRecordedCalls();
    CommonFunction::SendBroadCastGameEvent(NOT_READY_SHOW_INTERSTITIAL, nullptr);
    // One and a half seconds, longer than the delay, so a showing that was wrongly scheduled would
    // have happened by now.
    runFrames(90);
    EXPECT_TRUE(engine::HostBridge::shared().recordedCalls().empty());
    EXPECT_TRUE(director().isInputDispatchingEnabled());
}

}  // namespace
