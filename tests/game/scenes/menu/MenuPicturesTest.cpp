#include <filesystem>

#include "MenuTestSupport.h"
#include "engine/core/Log.h"
#include "engine/platform/sdl/Application.h"
#include "game/scenes/base/GameEventId.h"
#include "game/scenes/loading/LoadingScene.h"
#include "game/scenes/menu/ChooseGameModeLayer.h"
#include "game/scenes/menu/MenuScene.h"

namespace {

class MenuPictures : public game::testing::MenuTest {};

// The splash, the menu and the choice with the real art, rendered headless: every picture and
// sheet frame they name is found.
TEST_F(MenuPictures, EveryPictureOfTheSplashTheMenuAndTheChoiceIsFound) {
    game::testing::HeadlessScreen screen;
    ASSERT_TRUE(screen.open());

    show(LoadingScene::createScene());
    runFrames(10);
    const bool splash = !screen.shoot("loading_splash.png").empty();
    CommonFunction::SendBroadCastGameEvent(RECEIVED_GAME_DATA, "");
    runFrames(60 * 4);
    const bool menu = !screen.shoot("menu.png").empty();
    MenuScene* scene = runningLayer<MenuScene>();
    if (scene) {
        tap(scene->getTimeTrialButton());
        runFrames(2);
    }
    const bool choice = !screen.shoot("choose_time_trial.png").empty();

    ASSERT_NE(scene, nullptr);
    EXPECT_TRUE(splash && menu && choice);
}

}  // namespace
