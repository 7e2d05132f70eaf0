/*
 * Pins down which hooks scenes receive, and in what order, when the director replaces, pushes or
 * pops them, with and without a fade. The scenes write into one list shared by the whole file, so
 * a test clears it after its setup and before the change it compares. Changes are requested first
 * and checked after stepping frames, since the first frame carries the request out and a fade
 * needs further ones. The later tests cover pausing under a pushed scene, a change that interrupts
 * a fade, the refusal to pop the last scene, and the fitting of the design into the frame.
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

// Outlives the single test, so entries from an earlier one stay in it until a test clears it.
std::vector<std::string> hooks;

// A scene that writes each hook it receives into `hooks`.
class RecordingScene : public Scene {
public:
    static RecordingScene* create(const std::string& name) {
        auto* scene = createAutoreleased<RecordingScene>();
        scene->setName(name);
        return scene;
    }
    void onEnter() override {
        // The base class runs first and the entry is written after it, so a hook set off from
        // inside the base call would appear earlier in the list.
        Scene::onEnter();
        hooks.push_back(getName() + ".enter");
    }
    void onEnterTransitionDidFinish() override {
        Scene::onEnterTransitionDidFinish();
        hooks.push_back(getName() + ".enterDone");
    }
    void onExitTransitionDidStart() override {
        Scene::onExitTransitionDidStart();
        hooks.push_back(getName() + ".exitStart");
    }
    void onExit() override {
        Scene::onExit();
        hooks.push_back(getName() + ".exit");
    }
    void cleanup() override {
        Scene::cleanup();
        hooks.push_back(getName() + ".cleanup");
    }
};

enum class Change { REPLACE, PUSH, POP };

// One row of the table: the change to make, the fade in seconds, where 0 means no transition, and
// the hooks expected from that change alone.
struct HookCase {
    const char* name;
    Change change;
    float fade;
    std::vector<std::string> expected;
};

class SceneChangeHooks : public EngineTest, public ::testing::WithParamInterface<HookCase> {};

TEST_P(SceneChangeHooks, RunInTheDocumentedOrder) {
    const HookCase& c = GetParam();
    director().runWithScene(RecordingScene::create("A"));
    runFrames(1);
    // A pop needs a second scene on top, because popping the only one is refused.
    if (c.change == Change::POP) {
        director().pushScene(RecordingScene::create("B"));
        runFrames(1);
    }
    hooks.clear();

    // A pop returns to A, which is already on the stack, so it has no new scene to create or wrap
    // in a fade.
    Scene* incoming = c.change == Change::POP ? nullptr : RecordingScene::create("B");
    Scene* request = incoming && c.fade > 0 ? TransitionFade::create(c.fade, incoming) : incoming;
    switch (c.change) {
        case Change::REPLACE: director().replaceScene(request); break;
        case Change::PUSH: director().pushScene(request); break;
        case Change::POP:
            if (c.fade > 0) {
                director().popSceneWithFade(c.fade);
            } else {
                director().popScene();
            }
            break;
    }
    // This frame carries out the request. Without a fade the change is then complete; with one,
    // the transition has only begun.
    runFrames(1);
    if (c.fade > 0) {
        EXPECT_TRUE(director().isInTransition());
        EXPECT_FALSE(director().isInputDispatchingEnabled());
        // Stops one frame short of the end. A fade of 1.0 gives 59 frames here and one more below,
        // 61 with the starting frame; 0.5 gives 29 and one, 31 in all.
        runFrames(static_cast<int>(c.fade * 60) - 1);
        EXPECT_TRUE(director().isInTransition()) << "one frame before the end";
        runFrames(1);
    }
    EXPECT_FALSE(director().isInTransition());
    EXPECT_TRUE(director().isInputDispatchingEnabled());
    EXPECT_EQ(hooks, c.expected);
}

// The new scene enters before the old one exits, and the old one is cleaned up before the new one
// hears that its entry is done.
const std::vector<std::string> kReplace{"A.exitStart", "B.enter", "A.exit", "A.cleanup", "B.enterDone"};
// No cleanup of A here: it stays on the stack and has to be able to resume.
const std::vector<std::string> kPush{"A.exitStart", "B.enter", "A.exit", "B.enterDone"};
const std::vector<std::string> kPop{"B.exitStart", "A.enter", "B.exit", "B.cleanup", "A.enterDone"};

// The last argument turns the row's name into the test's name, so names must be unique and may
// hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Table, SceneChangeHooks,
                         ::testing::Values(HookCase{"replace", Change::REPLACE, 0, kReplace},
                                           HookCase{"replace_fade", Change::REPLACE, 1.0f, kReplace},
                                           HookCase{"push", Change::PUSH, 0, kPush},
                                           HookCase{"push_fade", Change::PUSH, 1.0f, kPush},
                                           HookCase{"pop", Change::POP, 0, kPop},
                                           HookCase{"pop_fade", Change::POP, 0.5f, kPop}),
                         [](const auto& test) { return std::string(test.param.name); });

class SceneStack : public EngineTest {};

TEST_F(SceneStack, PushedOverSceneIsPausedAndResumesOnPop) {
    Scene* game = RecordingScene::create("game");
    int ticks = 0;
    director().runWithScene(game);
    runFrames(1);
    game->schedule([&](float) { ++ticks; }, 0, "tick");
    runFrames(3);
    // An interval of 0 means one call per frame, so three frames give three ticks.
    EXPECT_EQ(ticks, 3);

    director().pushScene(TransitionFade::create(1.0f, RecordingScene::create("pause")));
    runFrames(61);
    // Read only after the 61 frames of the fade, so ticks during the fade do not matter; from here
    // on the count must stand still.
    const int ticksWhenCovered = ticks;
    runFrames(30);
    EXPECT_EQ(ticks, ticksWhenCovered);
    EXPECT_EQ(director().getSceneStack().size(), 2u);
    EXPECT_EQ(director().getRunningScene()->getName(), "pause");

    director().popScene();
    runFrames(3);
    EXPECT_EQ(director().getRunningScene(), game);
    EXPECT_EQ(ticks, ticksWhenCovered + 2);  // resumed in the pop frame, first run the frame after
}

TEST_F(SceneStack, ANewChangeDuringAFadeFinishesItFirst) {
    director().runWithScene(RecordingScene::create("A"));
    runFrames(1);
    hooks.clear();
    director().replaceScene(TransitionFade::create(1.0f, RecordingScene::create("B")));
    // Ten frames into a fade that needs 61, so B is still on its way in when C is asked for.
    runFrames(10);
    director().replaceScene(RecordingScene::create("C"));
    runFrames(1);
    // The first five entries are the complete replacement of A by B, though the fade was cut
    // short. The next five are the same sequence for B and C, so no hook is skipped or mixed with
    // another change.
    EXPECT_EQ(hooks, (std::vector<std::string>{"A.exitStart", "B.enter", "A.exit", "A.cleanup", "B.enterDone",
                                               "B.exitStart", "C.enter", "B.exit", "B.cleanup", "C.enterDone"}));
    EXPECT_EQ(director().getSceneStack().size(), 1u);
}

TEST_F(SceneStack, PoppingTheLastSceneIsRefused) {
    director().runWithScene(RecordingScene::create("A"));
    runFrames(1);
    director().popScene();
    runFrames(1);
    // Asserted, not just expected, because the next line would dereference a null scene.
    ASSERT_NE(director().getRunningScene(), nullptr);
    EXPECT_EQ(director().getRunningScene()->getName(), "A");
}

TEST_F(SceneStack, ShowAllFitsTheDesignIntoTheFrame) {
    View& view = director().getView();
    view.setFrameSize({640, 1136});
    view.setDesignResolutionSize(320, 480, ResolutionPolicy::SHOW_ALL);
    // The width allows a scale of 640 / 320 = 2 and the height 1136 / 480, about 2.37. The smaller
    // one wins so that the whole design stays visible.
    EXPECT_FLOAT_EQ(view.getScaleX(), 2);
    EXPECT_EQ(view.getVisibleSize(), (Size{320, 480}));
    // At scale 2 the design is 960 pixels high, which leaves 176 of 1136, split into bars of 88
    // above and below.
    EXPECT_FLOAT_EQ(view.getViewportRect().origin.y, (1136 - 960) / 2.0f);
    // The bar has to be taken off before scaling: (568 - 88) / 2 = 240, the middle of the design
    // height.
    const Vec2 centre = view.convertFrameToDesign({320, 568});
    EXPECT_NEAR(centre.x, 160, 1e-4);
    EXPECT_NEAR(centre.y, 240, 1e-4);
}

}  // namespace
}  // namespace engine
