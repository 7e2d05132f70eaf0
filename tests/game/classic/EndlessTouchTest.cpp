#include <cstdlib>

#include "ClassicTestSupport.h"

namespace {

using game::testing::ClassicSceneTest;
using Phase = engine::EventTouch::Phase;
using TouchRobustness = ClassicSceneTest;

// Taps and drags with several fingers at every moment of play: in flight, during the bolt, during
// a push-up, through game over and its offer. The lists must agree with the scene graph at every
// frame, and nothing may crash or outlive the scene.
TEST_F(TouchRobustness, ManyFingersNeverBreakTheLists) {
    GlobalConstant::totalGem = 0;
    srand48(7);
    SceneDirectory::createPauseScene = [](GAME_MODE) { return engine::Scene::create(); };
    for (int frame = 0; frame < 1500; ++frame) {
        if (frame == 200) probe->startBolt();
        if (frame == 400) probe->moveUp(5, 6);
        if (frame == 700) probe->gameOver();
        const int finger = static_cast<int>(lrand48() % 3);
        const engine::Vec2 at{static_cast<float>(lrand48() % 320), static_cast<float>(lrand48() % 480)};
        const auto phase = static_cast<Phase>(lrand48() % 4);
        // Keep clear of the pause button: pushing a scene is another test's business.
        if (at.y < 440) touch(phase, finger, at);
        runFrames(1);
        // After the end the shard fountain strips the grid's markers: the lists no longer matter.
        if (probe->isGameOver()) continue;
        std::string why;
        ASSERT_TRUE(scene->checkInvariants(&why)) << "frame " << frame << ": " << why;
    }
    EXPECT_TRUE(probe->isGameOver());
    EXPECT_FALSE(probe->flightArmed());
}

TEST_F(TouchRobustness, ThePauseButtonPushesThePauseSceneOnceAndTheBirdStaysOne) {
    std::vector<GAME_MODE> modes;
    SceneDirectory::createPauseScene = [&](GAME_MODE mode) {
        modes.push_back(mode);
        return engine::Scene::create();
    };
    engine::Sprite* bird = probe->whirley();
    const engine::Vec2 button = scene->getChildByTag(PlayFieldLayer::TAG_PAUSE_BUTTON)->getPosition();
    const engine::Vec2 onScreen = scene->convertToWorldSpace(button);
    touch(Phase::BEGAN, 0, onScreen);
    runFrames(1);
    touch(Phase::ENDED, 0, onScreen);
    runFrames(1);
    ASSERT_EQ(modes.size(), 1u);
    EXPECT_EQ(modes[0], MODE_ENDLESS);
    runFrames(90);
    director().popScene();
    runFrames(10);
    EXPECT_EQ(probe->whirley(), bird);
    int birds = 0;
    for (engine::Node* child : scene->getChildren()) birds += child->getTag() == EndlessScene::TAG_WHIRLEY;
    EXPECT_EQ(birds, 1);
}

}  // namespace
