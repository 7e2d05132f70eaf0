#pragma once

#include "game/scenes/base/GameBaseLayer.h"

namespace engine {
class Scene;
}

// The first scene until the loading scene exists: the menu backdrop, the logo in the middle and
// a short note. It only proves the start-up path (geometry, search paths, host channel).
class PlaceholderLayer : public GameBaseLayer {
public:
    static engine::Scene* createScene();
    static PlaceholderLayer* create();
    bool init() override;
    std::string getDescription() const override { return "PlaceholderLayer"; }

    static constexpr const char* NOTE_TEXT = "Loading scene coming soon";

private:
    void createGUI();
};
