/*
 * Plays the part of a slow download: named resource parts are declared as missing, and the tests
 * report their progress and arrival by hand between runs of frames. The splash must wait for the
 * menu's part, and each way into a game must wait for the play part behind a progress bar. With
 * both parts present, play opens without any wait. The parts registry, the sprite frame cache and
 * the scene directory's hook are shared by the whole process, so the tests set or clear them
 * around their steps.
 */
#include <functional>
#include <string>
#include <vector>

#include "engine/resource/ResourceParts.h"
#include "engine/resource/SpriteFrameCache.h"
#include "engine/scene/ProgressTimer.h"
#include "game/modes/classic/EndlessScene.h"
#include "game/scenes/base/GameEventId.h"
#include "game/scenes/loading/LoadingScene.h"
#include "game/scenes/loading/PartWaitLayer.h"
#include "game/scenes/menu/ChooseGameModeLayer.h"
#include "game/scenes/menu/MenuScene.h"
#include "game/scenes/result/EndlessResultScene.h"
#include "game/scenes/result/TimeTrialResultScene.h"
#include "scenes/menu/MenuTestSupport.h"

namespace {

using game::testing::MenuTest;

// The browser's way: the menu's and the play scenes' files come after the start, delivered here
// by hand.
class PartWaitTest : public MenuTest {
protected:
    void SetUp() override {
        MenuTest::SetUp();
        parts().reset();
        parts().declare("menu");
        parts().declare("play");
        // The handler notes each part that a scene starts to wait for. It captures the fixture, so
        // it must not stay in use after the test ends.
        parts().setWaitHandler([this](const std::string& name) { waitedFor.push_back(name); });
    }
    void TearDown() override {
        parts().reset();
        // The hook set in one of the tests refers to that test's local variables, so it must be
        // cleared before anything else can call it.
        SceneDirectory::createTimeTrialScene = nullptr;
        MenuTest::TearDown();
    }
    static engine::ResourceParts& parts() { return engine::ResourceParts::shared(); }
    // One frame's presence stands for the play scenes' sheets being loaded.
    static bool sheetsLoaded() { return engine::SpriteFrameCache::shared().getSpriteFrameByName("egg1.png"); }

    std::vector<std::string> waitedFor;
};

TEST_F(PartWaitTest, TheSplashShowsTheMenuDownloadAndOpensTheMenuOnlyOnceItIsHere) {
    // An earlier test may have loaded the sheets, which would make the checks for their absence
    // meaningless.
    engine::SpriteFrameCache::shared().removeAllSpriteFrames();
    show(LoadingScene::createScene());
    LoadingScene* loading = runningLayer<LoadingScene>();
    runFrames(7);
    EXPECT_FALSE(sheetsLoaded()) << "the play scenes' sheets wait for their part";
    CommonFunction::SendBroadCastGameEvent(RECEIVED_GAME_DATA, nullptr);
    EXPECT_EQ(waitedFor, std::vector<std::string>{"menu"});

    // 300 frames are 5 s, well past the 3 s fill named below.
    runFrames(60 * 5);
    EXPECT_EQ(runningLayerName(), "LoadingScene")
        << "the usual 3 s fill does not open a menu without its files";
    EXPECT_EQ(loading->getProgressBar()->getPercentage(), 0.0f);
    parts().setProgress("menu", 0.6f);
    runFrames(1);
    // A tolerance is needed because 0.6 has no exact float; 0.25 in the next test has one and is
    // compared exactly.
    EXPECT_NEAR(loading->getProgressBar()->getPercentage(), 60, 0.01);

    parts().markArrived("menu");
    runFrames(1);
    EXPECT_EQ(loading->getProgressBar()->getPercentage(), 100.0f) << "full once the files are here";
    runFrames(2);
    EXPECT_TRUE(director().isInTransition()) << "the menu follows at once";
    runFrames(31);
    EXPECT_EQ(runningLayerName(), "MenuScene");
    EXPECT_FALSE(sheetsLoaded());
    parts().markArrived("play");
    // No frame runs in between, so the sheets must load inside the arrival call itself.
    EXPECT_TRUE(sheetsLoaded()) << "on the play part's arrival";
}

TEST_F(PartWaitTest, EveryWayIntoPlayWaitsForThePlayPartWithItsBar) {
    parts().markArrived("menu");
    struct Way {
        const char* name;
        // Run inside the loop and not while the table is built, since each scene has to be shown
        // after that round's setup.
        std::function<engine::ui::Button*()> open;  // shows the scene, gives the button to tap
        const char* playLayer;
    };
    int timeTrials = 0;
    const std::vector<Way> ways = {
        {"PLAY GAME, Classic",
         [] {
             show(MenuScene::createScene(false, MODE_ENDLESS));
             ChooseGameModeLayer* choice = ChooseGameModeLayer::create(MODE_ENDLESS);
             runningLayer<MenuScene>()->addChild(choice, MenuScene::Z_CHOOSE_GAME_MODE);
             runFrames(1);
             return choice->getPlayGameButton();
         },
         "EndlessScene"},
        {"PLAY GAME, Time Trial",
         [] {
             show(MenuScene::createScene(false, MODE_ENDLESS));
             ChooseGameModeLayer* choice = ChooseGameModeLayer::create(MODE_TIME_TRIAL);
             runningLayer<MenuScene>()->addChild(choice, MenuScene::Z_CHOOSE_GAME_MODE);
             runFrames(1);
             return choice->getPlayGameButton();
         },
         "TimeTrialStandIn"},
        {"Classic result's restart",
         [] {
             show(EndlessResultScene::createScene(SKILL_NORMAL, 60, 4, 3, 2, 1200));
             return runningLayer<EndlessResultScene>()->getRestartButton();
         },
         "EndlessScene"},
        {"Time Trial result's restart",
         [] {
             show(TimeTrialResultScene::createScene(SKILL_HARD, 90, 15, 120, 30));
             return runningLayer<TimeTrialResultScene>()->getRestartButton();
         },
         "TimeTrialStandIn"},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        // Each round must start with the play part missing again, because the round before ended
        // with its arrival.
        parts().reset();
        parts().declare("play");
        waitedFor.clear();
        parts().setWaitHandler([this](const std::string& name) { waitedFor.push_back(name); });
        // Replaces the real Time Trial scene with a bare layer that is recognised by its name.
        // Classic has no such hook here and opens its real scene.
        SceneDirectory::createTimeTrialScene = [&](GameSkills) {
            ++timeTrials;
            engine::Scene* scene = engine::Scene::create();
            auto* layer = engine::createAutoreleased<GameBaseLayer>();
            layer->setName("TimeTrialStandIn");
            scene->addChild(layer);
            return scene;
        };
        installInterstitialCounter(100);
        // Earlier rounds may have raised the counter, so the check compares with the value at this
        // round's start and not with zero.
        const int timeTrialsBefore = timeTrials;

        tap(way.open());
        runFrames(61);
        ASSERT_EQ(runningLayerName(), "PartWaitLayer");
        EXPECT_EQ(waitedFor, std::vector<std::string>{"play"});
        EXPECT_EQ(timeTrials, timeTrialsBefore) << "no play scene is made before its files are here";
        parts().setProgress("play", 0.25f);
        runFrames(1);
        EXPECT_EQ(runningLayer<PartWaitLayer>()->getProgressBar()->getPercentage(), 25.0f);
        // Another 600 frames, or 10 s, without any progress must neither time out nor open the
        // game.
        runFrames(60 * 10);
        EXPECT_EQ(runningLayerName(), "PartWaitLayer") << "it waits as long as the download takes";

        parts().markArrived("play");
        runFrames(32);
        engine::Scene* running = director().getRunningScene();
        ASSERT_NE(running, nullptr);
        const engine::Node* layer = running->getChildren().empty() ? nullptr : running->getChildren().at(0);
        ASSERT_NE(layer, nullptr);
        const std::string shown =
            dynamic_cast<const EndlessScene*>(layer) ? std::string("EndlessScene") : layer->getName();
        EXPECT_EQ(shown, way.playLayer);
    }
}

// The counterpart of the test above: the same tap and the same 61 frames lead straight to the
// game, and the wait handler is not called once.
TEST_F(PartWaitTest, WithThePlayPartHerePlayGameOpensTheGameAsBefore) {
    parts().markArrived("menu");
    parts().markArrived("play");
    show(MenuScene::createScene(false, MODE_ENDLESS));
    ChooseGameModeLayer* choice = ChooseGameModeLayer::create(MODE_ENDLESS);
    runningLayer<MenuScene>()->addChild(choice, MenuScene::Z_CHOOSE_GAME_MODE);
    runFrames(1);
    tap(choice->getPlayGameButton());
    runFrames(61);
    EXPECT_EQ(runningLayerName(), "EndlessScene");
    EXPECT_TRUE(waitedFor.empty());
}

}  // namespace
