// The application delegate's hooks as the driver uses them: the start option's scene, the
// launch frame and the seed hook that later play scenes call.

#include <gtest/gtest.h>

#include <cstdlib>

#include "desktop/driver/SceneStarters.h"
#include "engine/core/Clock.h"
#include "engine/director/Director.h"
#include "engine/resource/FileUtils.h"
#include "engine/scene/Scene.h"
#include "game/app/AppDelegate.h"
#include "game/app/GlobalConstant.h"
#include "game/scenes/base/GameBaseLayer.h"

namespace {

// The director, clock, search paths, scale constants and seed override are shared by the whole
// process. The fixture puts them back after each test, so the tests do not depend on the order
// they run in.
class LaunchHooksTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Clock::useSimulatedTime();
        director().reset();
        director().getView().setFrameSize({640, 960});
    }
    void TearDown() override {
        director().reset();
        engine::FileUtils::shared().setSearchPaths({});
        GlobalConstant::ABSOLUTE_CONTENT_SCALE = 1;
        GlobalConstant::layerAdjustPosY = 0;
        AppDelegate::setSeedOverride(std::nullopt);
        engine::Clock::useRealTime();
    }
    static engine::Director& director() { return *engine::Director::getInstance(); }
    // Steps the main loop by one frame before asking for the running scene, then names that
    // scene's first child. A missing or empty scene gives "none", so the comparison fails with a
    // readable value instead of following a null pointer.
    static std::string runningLayer() {
        director().mainLoop(1.0f / 60);
        engine::Scene* scene = director().getRunningScene();
        if (!scene || scene->getChildren().empty()) return "none";
        return scene->getChildren().at(0)->getDescription();
    }
};

TEST_F(LaunchHooksTest, LaunchUsesTheGivenFrameTheRootAndTheStartScene) {
    AppDelegate delegate("/res/");
    // This frame has another shape than the 640x960 set in SetUp, so the scale and height below
    // show which of the two the launch used.
    delegate.setLaunchFrameSize({768, 1024});
    delegate.setFirstSceneFactory([] { return driver::SceneStarters::shared().create("placeholder"); });
    ASSERT_TRUE(delegate.applicationDidFinishLaunching());
    EXPECT_NEAR(GlobalConstant::ABSOLUTE_CONTENT_SCALE, 0.888889f, 1e-5);
    EXPECT_NEAR(director().getWinSize().height, 426.667f, 1e-3);
    EXPECT_FLOAT_EQ(director().getContentScaleFactor(), 2.0f);
    const std::vector<std::string> expected = {"/res/allImages/", "/res/background/", "/res/texture/",
                                               "/res/common/",    "/res/sound/",      "/res/fonts/"};
    // The root is put in front of each folder, and comparing whole vectors fixes the order of the
    // search as well.
    EXPECT_EQ(engine::FileUtils::shared().getSearchPaths(), expected);
    EXPECT_EQ(runningLayer(), "PlaceholderLayer");
}

TEST_F(LaunchHooksTest, AStartSceneThatCannotBeMadeFallsBackToTheUsualFirstScene) {
    AppDelegate delegate;
    // The factory is present but returns null, which must lead to the same scene as a launch
    // without one.
    delegate.setFirstSceneFactory([]() -> engine::Scene* { return nullptr; });
    ASSERT_TRUE(delegate.applicationDidFinishLaunching());
    EXPECT_EQ(runningLayer(), "LoadingScene");
}

TEST_F(LaunchHooksTest, TheSeedHookReplacesAPlaySceneSeedOnlyWhenASeedIsGiven) {
    srand48(42);
    // The first number drawn after seeding with 42 is the fingerprint that the hook has to
    // reproduce.
    const long seeded42 = lrand48();

    // The override is stored first, then the scene seeds from the time, then the hook runs. Called
    // before the scene's own seeding, the hook would have its seed overwritten.
    AppDelegate::setSeedOverride(42);
    srand48(static_cast<long>(time(nullptr)));  // what a play scene does
    AppDelegate::reseedAfterSceneSeeding();
    EXPECT_EQ(lrand48(), seeded42);

    AppDelegate::setSeedOverride(std::nullopt);
    srand48(7);
    const long seeded7 = lrand48();
    srand48(7);
    // The hook must leave the generator untouched here. Reseeding it or drawing even one number
    // would change the value that follows.
    AppDelegate::reseedAfterSceneSeeding();
    EXPECT_EQ(lrand48(), seeded7) << "without a seed the scene's own seeding stays";
}

}  // namespace
