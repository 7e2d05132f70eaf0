#pragma once

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "engine/ui/Widget.h"
#include "game/app/GameEnums.h"
#include "game/scenes/base/GameBaseLayer.h"

namespace engine {
class Scene;
class Sprite;
namespace ui {
class Button;
}
}  // namespace engine

// What the two result scenes share: the backdrop with its sliding walls, the statistics panel
// with its title and counter rows, the record label, the RESTART GAME and MENU buttons, the share
// row, the log-in button and the interstitial offer on entry. A mode states only its rows, its
// record rule, its restart, its share text and value.
class ResultSceneBase : public GameBaseLayer {
public:
    static constexpr int Z_PANEL_TEXT = 5;
    // Above the whole backdrop, the grass and eggs in front included.
    static constexpr int Z_LOG_IN_BUTTON = 4;

    void onEnterTransitionDidFinish() override;
    void onReadyShowInterstitial() override;
    void onNotReadyShowInterstitial() override {}  // the counter keeps its value: the next entry asks again
    void onSuccessAuthenticatePlayer() override;

    // Read access for tests and the driver.
    GAME_MODE getMode() const { return _mode; }
    GameSkills getSkill() const { return _skill; }
    engine::Sprite* getPanel() const { return _panel; }
    engine::ui::Button* getRestartButton() const { return _restartButton; }
    engine::ui::Button* getMenuButton() const { return _menuButton; }
    engine::ui::Button* getFacebookButton() const { return _facebookButton; }
    engine::ui::Button* getTwitterButton() const { return _twitterButton; }
    engine::ui::Button* getShareButton() const { return _shareButton; }
    engine::ui::Button* getLogInButton() const { return _logInButton; }

protected:
    struct CounterRow {
        const char* caption;
        float heightShare;  // of the panel's height
        std::string value;
    };

    explicit ResultSceneBase(GAME_MODE mode) : _mode(mode) {}

    // The backdrop: the menu picture, the grass, the two walls sliding in from the screen edges,
    // the eggs in front.
    void createGUI();
    void createPanel();
    void addCounterRows(const std::vector<CounterRow>& rows);
    // The blinking "you got a record" line.
    void showRecordLabel(const char* text);
    void createButtons();
    void showUnrankedLine();
    void touchButtonEvent(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    void showInterstitialAds(float dt);

    // What a mode decides.
    virtual engine::Scene* createRestartScene() const = 0;
    // The Classic scene switches input off before leaving for the menu; Time Trial does not.
    virtual bool switchesInputOffForMenu() const { return true; }
    virtual std::string getShareText() const = 0;
    // The value of the share reports: the score or the time.
    virtual int64_t getShareValue() const = 0;

    const GAME_MODE _mode;
    GameSkills _skill = SKILL_NORMAL;
    engine::Sprite* _panel = nullptr;
    engine::ui::Button* _restartButton = nullptr;
    engine::ui::Button* _menuButton = nullptr;
    engine::ui::Button* _facebookButton = nullptr;
    engine::ui::Button* _twitterButton = nullptr;
    engine::ui::Button* _shareButton = nullptr;
    engine::ui::Button* _logInButton = nullptr;
    // The lowest edge of the counter rows, in the panel's coordinates; none yet is no limit.
    float _rowsBottom = std::numeric_limits<float>::max();

private:
    void createShareRow();
    void createLogInButton();
    void placeLogInButton();
    void restartGame();
    void backToMenu();
    // Replaces this scene through the black fade; false (logged) when there is nothing to open.
    bool leaveFor(engine::Scene* scene, bool inputOff, const char* what);
    void logShareEvent(const char* pattern, const char* item);

    // Set once a scene change is asked for: a second tap in the same frame must not ask again.
    bool _isLeaving = false;
};
