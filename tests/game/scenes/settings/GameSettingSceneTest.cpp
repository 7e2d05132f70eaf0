#include <limits>

#include "engine/audio/AudioEngine.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/TransitionFade.h"
#include "engine/ui/Button.h"
#include "game/scenes/settings/GameSettingScene.h"
#include "scenes/result/ScreenTestSupport.h"

namespace {

// A paused game stand-in whose on-enter hook counts how often it comes back on stage.
class PausedGame : public engine::Layer {
public:
    static PausedGame* create() {
        auto* layer = new PausedGame();
        layer->init();
        layer->autorelease();
        return layer;
    }
    void onEnter() override {
        Layer::onEnter();
        ++entries;
    }
    std::string getDescription() const override { return "PausedGame"; }
    // Already above zero by the time a test reads it, because the game was on stage before the
    // pause, so compare differences and not totals.
    int entries = 0;
};

class GameSettingScreen : public game::testing::ScreenTest {
protected:
    // A game running, then the pause screen pushed over it through the 1 s fade.
    GameSettingScene* pause(GAME_MODE mode = MODE_ENDLESS) {
        engine::Scene* game = engine::Scene::create();
        paused = PausedGame::create();
        game->addChild(paused);
        show(game);
        engine::Scene* screen = GameSettingScene::createScene(mode);
        director().pushScene(engine::TransitionFade::create(1.0f, screen));
        // At 60 frames a second the fade takes 60 frames; the two extra let the pushed screen take
        // over from the transition.
        runFrames(62);
        // Cleared after the fade, so that what a test later finds recorded comes from its own taps
        // and not from opening the screen.
        engine::HostBridge::shared().clearRecordedCalls();
        engine::AudioEngine::shared().clearPlayedEffects();
        return layerOf<GameSettingScene>(screen);
    }
    // Drags the slider's thumb from its place to `percent` of the track.
    void dragSlider(engine::ui::Slider* slider, float percent) {
        const float width = slider->getContentSize().width;
        // Touches are given in world coordinates, so a share of the track is turned into a point
        // at half the slider's height: 0.37 lies 37% along its width.
        const auto at = [&](float share) {
            return slider->convertToWorldSpace({width * share, 0.5f * slider->getContentSize().height});
        };
        // The drag has to begin on the thumb. With the slider at 100 it starts at the right end of
        // the track, and the later phases both use the target point.
        touch(engine::EventTouch::Phase::BEGAN, 1, at(slider->getPercent() / 100.0f));
        runFrames(1);
        touch(engine::EventTouch::Phase::MOVED, 1, at(percent / 100.0f));
        runFrames(1);
        touch(engine::EventTouch::Phase::ENDED, 1, at(percent / 100.0f));
        runFrames(1);
    }
    PausedGame* paused = nullptr;
};

TEST_F(GameSettingScreen, OpeningAndResumingWithoutAChangeWritesNothing) {
    GameSettingScene* screen = pause(MODE_TIME_TRIAL);
    ASSERT_NE(screen, nullptr);
    EXPECT_FALSE(screen->isChanged());
    const int entriesBefore = paused->entries;
    tap(screen->getResumeButton());
    runFrames(2);
    EXPECT_EQ(runningLayerName(), "PausedGame");
    EXPECT_EQ(paused->entries, entriesBefore + 1) << "the game's on-enter hook runs again";
    EXPECT_FALSE(storeFileExists());
    EXPECT_EQ(analytics(), (std::vector<std::string>{"resumeGame/TimeTrial/1"}));
}

TEST_F(GameSettingScreen, SliderAt37IsStoredWhenTheScreenLeaves) {
    // Set before `pause()`, because the slider takes its starting place from the global when the
    // screen is built.
    GlobalConstant::backgroundBrightness = 100;
    GameSettingScene* screen = pause();
    EXPECT_EQ(screen->getBrightnessSlider()->getPercent(), 100);
    dragSlider(screen->getBrightnessSlider(), 37);
    EXPECT_EQ(GlobalConstant::backgroundBrightness, 37.0f) << "the global changes at once";
    EXPECT_TRUE(screen->isChanged());
    EXPECT_FALSE(storeFileExists()) << "the store is written on exit only";

    tap(screen->getResumeButton());
    runFrames(2);
    engine::SettingsStore stored = storedSettings();
    // The fallbacks, -1 here and false below, differ from the expected values, so a missing key
    // fails the test. The sound switch is saved too, although only the slider moved.
    EXPECT_EQ(stored.getFloatForKey("bgBrightness", -1), 37.0f);
    EXPECT_TRUE(stored.getBoolForKey("isSoundOn", false));
}

TEST_F(GameSettingScreen, SoundToggleFlipsTheTickAndPlaysOnlyWhenOn) {
    GlobalConstant::isSoundOn = true;
    GameSettingScene* screen = pause();
    EXPECT_TRUE(screen->getSoundTick()->isVisible());

    tap(screen->getSoundCheckBox());
    runFrames(1);
    EXPECT_FALSE(GlobalConstant::isSoundOn);
    EXPECT_FALSE(screen->getSoundTick()->isVisible());
    // The flag flips before the effect is considered: switching off is silent, and switching on is
    // heard.
    EXPECT_TRUE(engine::AudioEngine::shared().playedEffects().empty()) << "sound is off now";

    tap(screen->getSoundCheckBox());
    runFrames(1);
    EXPECT_TRUE(GlobalConstant::isSoundOn);
    EXPECT_TRUE(screen->getSoundTick()->isVisible());
    EXPECT_EQ(engine::AudioEngine::shared().playedEffects(), (std::vector<std::string>{"Inchypop.mp3"}));
    EXPECT_TRUE(screen->isChanged()) << "two toggles still count as a change";
    EXPECT_TRUE(analytics().empty());

    tap(screen->getResumeButton());
    runFrames(2);
    EXPECT_TRUE(storedSettings().getBoolForKey("isSoundOn", false)) << "the current value, as before";
    // Leaving writes both settings, even the brightness that this test never touched.
    EXPECT_TRUE(storedSettings().hasValueForKey("bgBrightness"));
}

TEST_F(GameSettingScreen, MenuIsPushedOverThePauseScreenWhichStoresOnLeaving) {
    std::vector<std::pair<bool, GAME_MODE>> asked;
    SceneDirectory::createMenuScene = [&](bool flag, GAME_MODE mode) {
        asked.emplace_back(flag, mode);
        return engine::Scene::create();
    };
    GameSettingScene* screen = pause(MODE_TIME_TRIAL);
    tap(screen->getSoundCheckBox());
    // No frame runs between the two menu taps, so the second arrives before the push has taken
    // effect. One entry in `asked` and one recorded call show that it was ignored.
    tap(screen->getMenuButton(), 2);
    tap(screen->getMenuButton(), 3);  // a second finger in the same frame pushes nothing more
    runFrames(1);
    EXPECT_EQ(asked, (std::vector<std::pair<bool, GAME_MODE>>{{true, MODE_TIME_TRIAL}}));
    EXPECT_EQ(analytics(), (std::vector<std::string>{"backFromGameToMenu/TimeTrial/1"}));
    runFrames(62);
    // A depth of three proves a push: replacing the pause screen would leave two, and the game
    // could no longer be reached by going back.
    EXPECT_EQ(director().getSceneStack().size(), 3u) << "game, pause screen and menu";
    EXPECT_TRUE(storeFileExists());
    EXPECT_FALSE(storedSettings().getBoolForKey("isSoundOn", true));
}

TEST_F(GameSettingScreen, WithoutAMenuTheScreenStays) {
    GameSettingScene* screen = pause();
    tap(screen->getMenuButton());
    // Longer than a one-second fade, so a transition started by the tap would have ended and
    // changed the running layer by now.
    runFrames(70);
    EXPECT_EQ(runningLayerName(), "GameSettingScene");
    EXPECT_TRUE(analytics().empty());
    tap(screen->getResumeButton());
    runFrames(2);
    EXPECT_EQ(runningLayerName(), "PausedGame") << "RESUME still works";
}

TEST_F(GameSettingScreen, SliderStartsAtTheWholeBrightness) {
    // The fraction is cut off, not rounded up, and the result stays within 0 to 100. NaN and 1e30
    // matter because converting either straight to int is undefined in C++, so they must be dealt
    // with before the conversion.
    const struct {
        float brightness;
        int percent;
    } cases[] = {{42.5f, 42}, {0, 0}, {100, 100}, {std::numeric_limits<float>::quiet_NaN(), 0}, {1e30f, 100}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.brightness);
        GlobalConstant::backgroundBrightness = c.brightness;
        GameSettingScene* screen = GameSettingScene::create(MODE_ENDLESS);
        ASSERT_NE(screen, nullptr);
        EXPECT_EQ(screen->getBrightnessSlider()->getPercent(), c.percent);
    }
}

}  // namespace
