/*
 * Checks how stored user settings are read and how the splash scene starts the game. The first
 * tests go straight at the clamp and at loading from a store; the rest run the splash frame by
 * frame, answer it as the host would through broadcast events, and read the recorded host calls.
 * The settings and the balance are global, so a test sets them to a wrong value first and then
 * sees whether loading replaced it. Frame counts stand for time at sixty to the second.
 */
#include <cmath>
#include <fstream>
#include <limits>

#include "engine/resource/SpriteFrameCache.h"
#include "engine/scene/ProgressTimer.h"
#include "game/app/GameUtils.h"
#include "game/protection/BuildSettings.h"
#include "game/scenes/base/GameEventId.h"
#include "game/scenes/loading/LoadingScene.h"
#include "game/scenes/loading/UserSettings.h"
#include "game/scenes/menu/MenuScene.h"
#include "scenes/menu/MenuTestSupport.h"

namespace {

using game::testing::MenuTest;

TEST(UserSettings, BrightnessIsClampedToAPercentage) {
    constexpr float inf = std::numeric_limits<float>::infinity();
    // Both ends of the range are tried from inside and outside: 100 stays, 150 and infinity come
    // down to it, 0 stays, -5 comes up to it.
    const std::vector<std::pair<float, float>> cases = {
        {150, 100}, {100, 100}, {42.5f, 42.5f}, {0.01f, 0.01f}, {0, 0}, {-5, 0}, {inf, 100}, {-inf, 0}};
    for (const auto& [stored, expected] : cases) {
        EXPECT_EQ(UserSettings::clampBackgroundBrightness(stored), expected) << stored;
    }
    // Every ordered comparison with NaN is false, so a clamp built from less-than and greater-than
    // alone could hand it through; the value wanted is 0.
    EXPECT_EQ(UserSettings::clampBackgroundBrightness(std::nanf("")), 0.0f) << "a NaN does not compare";
}

class LoadingSceneTest : public MenuTest {
protected:
    // The temporary stream is destroyed at the end of the statement, which flushes and closes the
    // file before the scene can read it. Earlier content is replaced.
    void writeStore(const std::string& text) { std::ofstream(storeFile()) << text; }
    LoadingScene* startLoading() {
        show(LoadingScene::createScene());
        return runningLayer<LoadingScene>();
    }
};

TEST_F(LoadingSceneTest, StoredSettingsLoadWithTheirDefaultsAndClamp) {
    struct Case {
        const char* name;
        std::function<void(engine::SettingsStore&)> store;
        bool soundOn;
        float brightness;
    };
    const std::vector<Case> cases = {
        {"nothing stored", [](engine::SettingsStore&) {}, true, 100},
        {"sound off, brightness 42.5",
         [](engine::SettingsStore& s) {
             s.setBoolForKey("isSoundOn", false);
             s.setFloatForKey("bgBrightness", 42.5f);
         },
         false, 42.5f},
        {"brightness 150", [](engine::SettingsStore& s) { s.setFloatForKey("bgBrightness", 150); }, true, 100},
        {"brightness -5", [](engine::SettingsStore& s) { s.setFloatForKey("bgBrightness", -5); }, true, 0},
        {"brightness NaN", [](engine::SettingsStore& s) { s.setFloatForKey("bgBrightness", std::nanf("")); }, true,
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A file of its own for each case keeps one case's values from reaching the next.
        engine::SettingsStore store((storeDir / (std::string(c.name) + ".xml")).string());
        c.store(store);
        // The second store object reads the file, not this object's memory, so the values have to
        // be on disk first.
        ASSERT_TRUE(store.flush());
        engine::SettingsStore reread(store.getFilePath());  // what the next start reads
        // Start from the opposite sound setting and from a brightness outside 0 to 100, so that a
        // load which left either untouched fails, even where the default is expected.
        GlobalConstant::isSoundOn = !c.soundOn;
        GlobalConstant::backgroundBrightness = -1;
        UserSettings::loadFromStore(reread);
        EXPECT_EQ(GlobalConstant::isSoundOn, c.soundOn);
        EXPECT_EQ(GlobalConstant::backgroundBrightness, c.brightness);
    }
}

TEST_F(LoadingSceneTest, ADamagedStoreFileLoadsTheDefaults) {
    // The text breaks off inside the second entry. The first entry is complete and says false, yet
    // sound is expected on, so nothing from a damaged file may be used.
    writeStore("<settings><entry key=\"isSoundOn\" type=\"bool\">false</entry><entry key=");
    GlobalConstant::isSoundOn = false;
    GlobalConstant::backgroundBrightness = 7;
    startLoading();
    runFrames(7);
    EXPECT_TRUE(GlobalConstant::isSoundOn);
    EXPECT_EQ(GlobalConstant::backgroundBrightness, 100.0f);
}

TEST_F(LoadingSceneTest, LoadsAfterATenthOfASecondThenWaitsForTheGameDataWithoutEnd) {
    // Frames left by an earlier test would satisfy the lookups below, so the shared cache is
    // emptied first.
    engine::SpriteFrameCache::shared().removeAllSpriteFrames();
    LoadingScene* loading = startLoading();
    ASSERT_NE(loading, nullptr);
    ASSERT_NE(loading->getProgressBar(), nullptr);
    EXPECT_EQ(loading->getProgressBar()->getBarChangeRate(), (engine::Vec2{1, 0}));
    EXPECT_EQ(loading->getProgressBar()->getMidpoint(), (engine::Vec2{0, 0}));
    // Four frames are about 0.067 s; the three after them bring the total to about 0.117 s, past
    // the delay.
    runFrames(4);
    EXPECT_TRUE(callsOf("requestGetGameData").empty()) << "not before 0.1 s";
    runFrames(3);
    ASSERT_EQ(callsOf("requestGetGameData").size(), 1u);
    EXPECT_EQ(std::get<std::string>(callsOf("requestGetGameData")[0][0]), "data");
    // A frame of each of the six sheets: character1_s is the one the play scenes do not load.
    for (const char* frame : {"egg1.png", "fire1.png", "fire_bomb1.png", "broken_piece1.png", "character2.png",
                              "cha_Bird_1.png"}) {
        EXPECT_NE(engine::SpriteFrameCache::shared().getSpriteFrameByName(frame), nullptr) << frame;
    }

    // The host never answers: the splash stays with an empty bar.
    runFrames(60 * 20);
    EXPECT_EQ(runningLayerName(), "LoadingScene");
    EXPECT_EQ(loading->getProgressBar()->getPercentage(), 0.0f);
    EXPECT_EQ(callsOf("requestGetGameData").size(), 1u) << "no retry";
}

TEST_F(LoadingSceneTest, TheGameDataRestoresTheBalanceFillsTheBarAndFadesToTheMenu) {
    LoadingScene* loading = startLoading();
    runFrames(7);
    GlobalConstant::totalGem = 0;
    // The save text is the gem count, a plus sign and the checksum salt, encrypted together; the
    // 25 before the plus is what must come back.
    const std::string savedText = GameUtils::blowFishEncrypt(std::string("25+") + BuildSettings::checksumSalt());
    CommonFunction::SendBroadCastGameEvent(RECEIVED_GAME_DATA, savedText.c_str());
    EXPECT_EQ(GlobalConstant::totalGem, 25);

    // The bar fills in three seconds: 90 frames of 180 give about 50, with 2 allowed for frame
    // rounding, and the next 90 give exactly 100.
    runFrames(90);
    EXPECT_NEAR(loading->getProgressBar()->getPercentage(), 50, 2);
    runFrames(90);
    EXPECT_EQ(loading->getProgressBar()->getPercentage(), 100.0f);
    runFrames(1);
    EXPECT_TRUE(director().isInTransition());
    runFrames(31);
    EXPECT_FALSE(director().isInTransition()) << "a fade of 0.5 s";
    EXPECT_EQ(runningLayerName(), "MenuScene");
    // One scene on the stack means the menu replaced the splash and was not pushed over it.
    EXPECT_EQ(director().getSceneStack().size(), 1u);
}

TEST_F(LoadingSceneTest, MissingOrRepeatedGameDataResetsTheSaveAndStillOpensOneMenu) {
    startLoading();
    runFrames(7);
    CommonFunction::SendBroadCastGameEvent(RECEIVED_GAME_DATA, nullptr);
    EXPECT_EQ(GlobalConstant::totalGem, GlobalConstant::INIT_GEM);
    EXPECT_EQ(callsOf("saveEncryptGameData").size(), 1u);
    // One second into the three-second fill, so the second answer arrives while the first is still
    // being acted on.
    runFrames(60);
    CommonFunction::SendBroadCastGameEvent(RECEIVED_GAME_DATA, "not a save text");
    runFrames(60 * 5);
    EXPECT_EQ(runningLayerName(), "MenuScene");
    EXPECT_EQ(callsOf("setShowAdsPosition").size(), 1u) << "one menu was made";
}

TEST_F(LoadingSceneTest, DefaultRemoteSettingsComeFirstAndSettingsSentBeforeTheSceneWinOut) {
    // The 7 matches neither the default of 1 nor the 3 that is sent, so a record left unchanged
    // shows up in both halves of the test.
    installInterstitialCounter(7);
    // Raised before the first scene is up: queued, then delivered after the defaults went in.
    CommonFunction::SendBroadCastGameEvent(RECEIVED_GAME_SETTINGS, R"({"interstitialAdCounter":3})");
    startLoading();
    ASSERT_NE(GameBaseLayer::gameSettings, nullptr);
    EXPECT_EQ(GameBaseLayer::gameSettings->getInterstitialAdCounter(), 3);

    CommonFunction::resetChannel();
    installInterstitialCounter(7);
    show(LoadingScene::createScene());
    EXPECT_EQ(GameBaseLayer::gameSettings->getInterstitialAdCounter(), 1) << "the defaults of an empty record";
}

}  // namespace
