#pragma once

#include <cstdint>
#include <functional>

#include "game/app/GameEnums.h"

namespace engine {
class Scene;
}

// Scenes that lower layers open without depending on them (the base layer opens the menu, the
// play scenes open the pause screen and their result scenes, the result scenes restart a play
// scene): wireSceneLinks() fills these at start. An empty slot opens nothing; the caller logs
// the miss and stays where it is.
namespace SceneDirectory {

// MenuScene::createScene(showInterstitial, mode)
inline std::function<engine::Scene*(bool showInterstitial, GAME_MODE mode)> createMenuScene;

// GameSettingScene::createScene(mode): the pause screen.
inline std::function<engine::Scene*(GAME_MODE mode)> createPauseScene;

// EndlessScene::createScene(skill): a Classic game (a replay opens it without the menu).
inline std::function<engine::Scene*(GameSkills skill)> createClassicScene;

// TimeTrialScene::createScene(skill)
inline std::function<engine::Scene*(GameSkills skill)> createTimeTrialScene;

// EndlessResultScene::createScene(skill, seconds played, best combo, babies, whirleys, score)
inline std::function<engine::Scene*(GameSkills skill, int seconds, int bestCombo, int babies, int whirleys,
                                    int64_t score)>
    createClassicResultScene;

// TimeTrialResultScene::createScene(skill, seconds played, rows cleared, eggs broken, eggs dropped)
inline std::function<engine::Scene*(GameSkills skill, int64_t seconds, int rowsCleared, int eggsBroken,
                                    int eggsDropped)>
    createTimeTrialResultScene;

}  // namespace SceneDirectory
