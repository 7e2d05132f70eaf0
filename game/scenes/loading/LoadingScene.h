#pragma once

#include "game/scenes/base/GameBaseLayer.h"

namespace engine {
class ProgressTimer;
class Scene;
}  // namespace engine

// The first scene: the splash with its progress bar. It installs default remote settings, reads
// the stored user settings, loads the play scenes' sprite sheets (once their part is present) and
// asks the host for the saved game data; when that arrives the balance is restored, the bar fills
// and the menu follows. Where the menu's part is still coming, the bar shows its download and
// fills once it is here. With no answer it waits on the splash for good.
class LoadingScene : public GameBaseLayer {
public:
    static constexpr float LOAD_DELAY = 0.1f;        // after the entry transition
    static constexpr float BAR_FILL_SECONDS = 3.0f;
    static constexpr float FADE_TO_MENU_SECONDS = 0.5f;
    static constexpr int TAG_BAR_FILL_ACTION = 1;
    static constexpr const char* GAME_DATA_KEY = "data";
    // In loading order.
    static constexpr const char* SPRITE_SHEETS[] = {"eggs.plist",          "fires.plist",         "fire_bombs.plist",
                                                    "broken_pieces.plist", "character1_s.plist", "birds.plist"};

    static engine::Scene* createScene();
    static LoadingScene* create();

    void onEnterTransitionDidFinish() override;
    bool init() override;
    void onReceivedGameData(const char* data) override;
    std::string getDescription() const override { return "LoadingScene"; }

    engine::ProgressTimer* getProgressBar() const { return _progressBar; }

protected:
    friend struct engine::RefFactory;
    LoadingScene() = default;

    void createGUI();
    void startLoadData(float dt);
    static void loadSpriteSheets();
    void followMenuPart(float dt);
    void fillBarThenGo(float seconds);
    void gotoMenuScene();

    engine::ProgressTimer* _progressBar = nullptr;
};
