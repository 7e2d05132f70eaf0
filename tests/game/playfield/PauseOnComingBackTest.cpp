#include <algorithm>
#include <functional>

#include "classic/ClassicTestSupport.h"
#include "timetrial/TimeTrialTestSupport.h"

// Coming back from the background opens the pause screen of a game in play, by the pause
// button's own path, and only when nothing else covers the game.
namespace {

using game::testing::ClassicSceneTest;
using game::testing::TimeTrialSceneTest;

class ClassicComingBack : public ClassicSceneTest {
protected:
    void SetUp() override {
        ClassicSceneTest::SetUp();
        SceneDirectory::createPauseScene = [this](GAME_MODE mode) {
            modes.push_back(mode);
            return engine::Scene::create();
        };
    }
    std::vector<GAME_MODE> modes;
};

TEST_F(ClassicComingBack, OpensThePauseScreenOnlyWhenNothingCoversTheGame) {
    const struct {
        const char* name;
        std::function<void()> cover;
        bool pauses;
    } cases[] = {
        {"in play", [] {}, true},
        {"a message box",
         [this] { scene->showPopUpMessage("Information", "x", nullptr, nullptr, nullptr, nullptr, nullptr); },
         false},
        {"the busy indicator", [this] { scene->showLoadingIndicator(); }, false},
        {"the game over", [this] { probe->gameOver(); }, false},
        {"a scene change on its way", [] { director().pushScene(engine::Scene::create()); }, false},
        {"the pause screen already up",
         [this] {
             EXPECT_TRUE(PlayFieldLayer::pauseGameInPlay());
             runFrames(70);  // past its fade
             modes.clear();
         },
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        open(SKILL_NORMAL);
        modes.clear();
        engine::HostBridge::shared().clearRecordedCalls();
        c.cover();
        EXPECT_EQ(PlayFieldLayer::pauseGameInPlay(), c.pauses);
        EXPECT_EQ(modes, c.pauses ? std::vector<GAME_MODE>{MODE_ENDLESS} : std::vector<GAME_MODE>{});
        // The button's click is the button's to report.
        const std::vector<std::string> events = analyticsEvents();
        EXPECT_EQ(std::count(events.begin(), events.end(), "btnClick"), 0);
        runFrames(70);
    }
}

// Coming back may pause while a shot's hand-over holds touch off; the return gives touch back
// only where it was on, and the hand-over's end gives it back otherwise.
TEST_F(ClassicComingBack, AReturnGivesTouchBackOnlyWhereItWasOn) {
    for (const bool on : {true, false}) {
        SCOPED_TRACE(on ? "touch on" : "touch off");
        open(SKILL_NORMAL);
        probe->setTouchEnabled(on);
        ASSERT_TRUE(PlayFieldLayer::pauseGameInPlay());
        runFrames(70);
        director().popScene();
        runFrames(5);
        EXPECT_EQ(scene->isTouchEnabled(), on);
        EXPECT_EQ(director().getRunningScene(), scene->getScene());
    }
}

using TimeTrialComingBack = TimeTrialSceneTest;

// The slide-in keeps touch off until the grid stands (a shot would meet eggs still sliding in):
// a pause during it must not give touch back sooner.
TEST_F(TimeTrialComingBack, APauseDuringTheSlideInKeepsTouchOffUntilTheGridStands) {
    std::vector<GAME_MODE> modes;
    SceneDirectory::createPauseScene = [&](GAME_MODE mode) {
        modes.push_back(mode);
        return engine::Scene::create();
    };
    engine::Scene* root = TimeTrialScene::createScene(SKILL_HARD);
    scene = static_cast<TimeTrialScene*>(root->getChildren().at(0));
    probe = std::make_unique<TimeTrialSceneProbe>(scene);
    director().replaceScene(root);
    runFrames(10);
    ASSERT_FALSE(scene->isTouchEnabled());
    ASSERT_TRUE(PlayFieldLayer::pauseGameInPlay());
    EXPECT_EQ(modes, std::vector<GAME_MODE>{MODE_TIME_TRIAL});
    runFrames(30);  // half the fade (the field runs on through it), then paused
    director().popScene();
    runFrames(2);
    EXPECT_FALSE(scene->isTouchEnabled()) << "the slide-in is not over";
    runFrames(90);
    EXPECT_TRUE(scene->isTouchEnabled()) << "the slide-in's end gives touch back";
    SceneDirectory::createPauseScene = nullptr;
}

}  // namespace
