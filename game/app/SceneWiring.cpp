/*
 * Puts the scene factories into the slots of SceneDirectory, so code that knows only a slot can
 * open a scene without including its header. The assignments do not depend on one another, and a
 * second call sets the same targets again.
 */
#include "game/app/SceneWiring.h"

#include "game/modes/classic/EndlessScene.h"
#include "game/modes/timetrial/TimeTrialScene.h"
#include "game/scenes/base/SceneDirectory.h"
#include "game/scenes/menu/MenuScene.h"
#include "game/scenes/result/EndlessResultScene.h"
#include "game/scenes/result/TimeTrialResultScene.h"
#include "game/scenes/settings/GameSettingScene.h"

void wireSceneLinks() {
    // Each scene folder adds its own line here as it lands.
    SceneDirectory::createMenuScene = &MenuScene::createScene;
    SceneDirectory::createPauseScene = &GameSettingScene::createScene;
    SceneDirectory::createClassicScene = &EndlessScene::createScene;
    SceneDirectory::createTimeTrialScene = &TimeTrialScene::createScene;
    // Seconds, best combo, babies and whirleys are all int, so two of them swapped here would
    // still compile and show wrong results.
    SceneDirectory::createClassicResultScene = [](GameSkills skill, int seconds, int bestCombo, int babies,
                                                  int whirleys, int64_t score) {
        return EndlessResultScene::createScene(skill, seconds, bestCombo, babies, whirleys, score);
    };
    SceneDirectory::createTimeTrialResultScene = &TimeTrialResultScene::createScene;
}
