/*
 * Checks what becomes of a stack of scenes when one new scene takes the place of them all. The
 * scenes append their name and hook to a log owned by the fixture, so the order of exits, cleanups
 * and destructions can be compared as one list. A test builds the stack, steps frames so that the
 * changes take effect, clears the log and only then asks for the replacement. One case goes
 * through a fade with buried scenes, the other is a direct change on a single scene.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EngineTestSupport.h"
#include "engine/scene/Scene.h"
#include "engine/scene/TransitionFade.h"

namespace engine {
namespace {

using testing::EngineTest;

// Counts its own destruction and writes its hooks into a shared list.
class TracedScene : public Scene {
public:
    static TracedScene* create(const std::string& name, std::vector<std::string>& log) {
        auto* scene = createAutoreleased<TracedScene>();
        scene->setName(name);
        scene->_log = &log;
        return scene;
    }
    ~TracedScene() override {
        // The pointer is null until create() sets it, so a scene destroyed before that writes
        // nothing. The list has to outlive the scene, because this destructor still writes to it.
        if (_log) _log->push_back(getName() + ".destroyed");
    }
    void onExitTransitionDidStart() override {
        Scene::onExitTransitionDidStart();
        _log->push_back(getName() + ".exitStart");
    }
    void onEnterTransitionDidFinish() override {
        Scene::onEnterTransitionDidFinish();
        _log->push_back(getName() + ".enterDone");
    }
    void cleanup() override {
        Scene::cleanup();
        _log->push_back(getName() + ".cleanup");
    }

private:
    std::vector<std::string>* _log = nullptr;
};

class ReplaceAllScenes : public EngineTest {
protected:
    std::vector<std::string> log;
};

TEST_F(ReplaceAllScenes, LeavesOnlyTheNewSceneAndEndsEveryBuriedOne) {
    director().runWithScene(TracedScene::create("game", log));
    runFrames(1);
    int buriedTicks = 0;
    director().getRunningScene()->schedule([&](float) { ++buriedTicks; }, 0, "tick");
    director().pushScene(TracedScene::create("pause", log));
    director().pushScene(TracedScene::create("menu", log));
    runFrames(1);
    ASSERT_EQ(director().getSceneStack().size(), 3u);
    // Drops what the two pushes logged, so the comparison below holds only the hooks of the
    // replacement.
    log.clear();

    director().replaceAllScenes(TransitionFade::create(1.0f, TracedScene::create("next", log)));
    // One frame starts the change and 60 more run the one-second fade to its end.
    runFrames(61);
    ASSERT_EQ(director().getSceneStack().size(), 1u);
    EXPECT_EQ(director().getRunningScene()->getName(), "next");
    EXPECT_TRUE(director().isInputDispatchingEnabled());
    // Buried scenes are cleaned up at once; the running one leaves through the fade.
    const std::vector<std::string> expected = {"pause.cleanup", "pause.destroyed", "game.cleanup", "game.destroyed",
                                               "menu.exitStart", "menu.cleanup", "menu.destroyed", "next.enterDone"};
    // Buried scenes go from the top of the stack down, so pause ends before game. With a fade,
    // menu is destroyed before next hears that its entry is done.
    EXPECT_EQ(log, expected);

    // A buried scene's timers died with it.
    const int ticks = buriedTicks;
    // A timer with interval 0 runs once a frame, so a surviving one would add to the count here.
    runFrames(5);
    EXPECT_EQ(buriedTicks, ticks);
}

TEST_F(ReplaceAllScenes, OnASingleSceneItIsAPlainReplaceAndANullSceneIsIgnored) {
    director().runWithScene(TracedScene::create("A", log));
    runFrames(1);
    // A null request must leave A running, which the name check after the next frame confirms.
    director().replaceAllScenes(nullptr);
    runFrames(1);
    EXPECT_EQ(director().getRunningScene()->getName(), "A");
    log.clear();

    director().replaceAllScenes(TracedScene::create("B", log));
    runFrames(1);
    // Like replaceScene: A is ended (and gone by the end of the change), B enters.
    EXPECT_EQ(log, (std::vector<std::string>{"A.exitStart", "A.cleanup", "B.enterDone", "A.destroyed"}));
    ASSERT_EQ(director().getSceneStack().size(), 1u);
}

}  // namespace
}  // namespace engine
