#pragma once

#include <functional>

#include "game/app/GameEnums.h"

namespace engine {
class Scene;
}

// Scenes the Classic play scene opens but does not build: the pause screen and the Classic
// result scene live in other folders and fill these slots at start. An empty slot opens nothing
// (the scene logs the miss and stays where it is).
namespace ClassicSceneLinks {

// GameSettingScene::createScene(mode)
inline std::function<engine::Scene*(GAME_MODE mode)> createPauseScene;

// EndlessResultScene::createScene(skill, seconds played, best combo, babies, whirleys, score)
inline std::function<engine::Scene*(GameSkills skill, int seconds, int bestCombo, int babies, int whirleys,
                                    long score)>
    createClassicResultScene;

}  // namespace ClassicSceneLinks
