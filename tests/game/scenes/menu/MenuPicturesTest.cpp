#include <filesystem>

#include "MenuTestSupport.h"
#include "engine/core/Log.h"
#include "engine/platform/Application.h"
#include "game/scenes/base/GameEventId.h"
#include "game/scenes/loading/LoadingScene.h"
#include "game/scenes/menu/ChooseGameModeLayer.h"
#include "game/scenes/menu/MenuScene.h"

namespace {

class MenuPictures : public game::testing::MenuTest {};

// The splash, the menu and the choice with the real art, rendered headless: every picture and
// sheet frame they name is found.
TEST_F(MenuPictures, EveryPictureOfTheSplashTheMenuAndTheChoiceIsFound) {
    engine::Application app;
    engine::AppConfig config;
    config.headless = true;
    config.windowWidth = 640;
    config.windowHeight = 960;
    config.audio = false;
    ASSERT_TRUE(app.init(config));
    applyLaunchGeometry(director());
    applyResourceSearchPaths(OVIVOLLEY_TEST_RESOURCES);
    std::filesystem::create_directories(OVIVOLLEY_TEST_OUTPUT);
    const std::string output = OVIVOLLEY_TEST_OUTPUT;

    std::vector<std::string> missing;
    engine::setLogSink([&](const std::string& line) {
        if (line.find("missing") != std::string::npos) missing.push_back(line);
    });
    show(LoadingScene::createScene());
    runFrames(10);
    const bool splash = app.takeScreenshotNow(output + "/loading_splash.png");
    CommonFunction::SendBroadCastGameEvent(RECEIVED_GAME_DATA, "");
    runFrames(60 * 4);
    const bool menu = app.takeScreenshotNow(output + "/menu.png");
    MenuScene* scene = runningLayer<MenuScene>();
    if (scene) {
        tap(scene->getTimeTrialButton());
        runFrames(2);
    }
    const bool choice = app.takeScreenshotNow(output + "/choose_time_trial.png");
    engine::setLogSink(nullptr);

    ASSERT_NE(scene, nullptr);
    EXPECT_TRUE(splash && menu && choice);
    EXPECT_TRUE(missing.empty()) << missing.front();
}

}  // namespace
