#pragma once

#include <functional>

#include "game/app/GameEnums.h"

namespace engine {
class Scene;
}

// Scenes that lower layers open without depending on them: the application fills these at start.
// An empty slot opens nothing.
namespace SceneDirectory {

inline std::function<engine::Scene*(bool showInterstitial, GAME_MODE mode)> createMenuScene;

}  // namespace SceneDirectory
