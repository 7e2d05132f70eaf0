#pragma once

#include "engine/scene/Layer.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Widget.h"
#include "game/app/GameEnums.h"

namespace engine {
class Scene;
class Sprite;
namespace ui {
class Button;
}
}  // namespace engine

// The pause screen over a running game and the one place where the player's two settings
// change: sound effects and the play background's brightness. The globals change at once; the
// store is written when the screen leaves the stage, and only when something changed. It is a
// plain layer: host events are not its business.
class GameSettingScene : public engine::Layer {
public:
    static constexpr const char* KEY_SOUND_ON = "isSoundOn";
    static constexpr const char* KEY_BACKGROUND_BRIGHTNESS = "bgBrightness";

    static engine::Scene* createScene(GAME_MODE mode);
    static GameSettingScene* create(GAME_MODE mode);
    void onExit() override;
    using engine::Layer::init;
    virtual bool init(GAME_MODE mode);
    std::string getDescription() const override { return "GameSettingScene"; }

    // Read access for tests.
    GAME_MODE getGameMode() const { return _gameMode; }
    bool isChanged() const { return _isChanged; }
    engine::Sprite* getPanel() const { return _panel; }
    engine::ui::Slider* getBrightnessSlider() const { return _brightnessSlider; }
    engine::ui::Button* getSoundCheckBox() const { return _soundCheckBox; }
    engine::Sprite* getSoundTick() const { return _soundTick; }
    engine::ui::Button* getResumeButton() const { return _resumeButton; }
    engine::ui::Button* getMenuButton() const { return _menuButton; }
    engine::ui::Button* getHowToPlayButton() const { return _howToPlayButton; }

protected:
    friend struct engine::RefFactory;
    GameSettingScene() = default;

    void createGUI();
    void createListActionButton(engine::Sprite* panel);
    void touchButtonEvent(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    void sliderEvent(engine::Ref* sender, engine::ui::Slider::EventType type);

private:
    void addBackdrop(const engine::Size& visible);
    void addSettingControls(const engine::Size& panel);
    void resumeGame();
    void backToMenu();
    void toggleSound();
    void addHowToPlayButton(engine::Sprite* panel);
    void showHowToPlay();

    GAME_MODE _gameMode = MODE_ENDLESS;
    engine::Sprite* _panel = nullptr;
    engine::ui::Slider* _brightnessSlider = nullptr;
    engine::ui::Button* _soundCheckBox = nullptr;
    engine::Sprite* _soundTick = nullptr;
    engine::ui::Button* _resumeButton = nullptr;
    engine::ui::Button* _menuButton = nullptr;
    engine::ui::Button* _howToPlayButton = nullptr;
    bool _isChanged = false;
    // Set once RESUME or MENU acted: a second tap in the same frame must not pop or push again.
    bool _isLeaving = false;
};
