#pragma once

#include "engine/ui/Widget.h"
#include "game/app/GameEnums.h"
#include "game/scenes/base/GameBaseLayer.h"

namespace engine {
class Scene;
namespace ui {
class Button;
}
}  // namespace engine

// The main menu: the logo, the two play buttons that open the mode-and-difficulty choice, and
// the sound, leaderboard and rate buttons. On entry it asks for the daily bonus when the last
// answer is old enough and, opened from a paused game, offers the host an interstitial.
class MenuScene : public GameBaseLayer {
public:
    static constexpr int Z_CHOOSE_GAME_MODE = 9;
    static constexpr int Z_SETTING_BUTTONS = 2;
    static constexpr float INTERSTITIAL_DELAY = 1.0f;

    // The layer keeps y = 0 and its own scale: the menu places itself by the scale and shift.
    static engine::Scene* createScene(bool showInterstitial, GAME_MODE mode);
    static MenuScene* create(bool showInterstitial, GAME_MODE mode);

    void onEnterTransitionDidFinish() override;
    void onReceivedPromotionApps(const char* json) override;
    void onReadyShowInterstitial() override;
    void onNotReadyShowInterstitial() override;
    using GameBaseLayer::init;
    virtual bool init(bool showInterstitial, GAME_MODE mode);
    std::string getDescription() const override { return "MenuScene"; }

    engine::ui::Button* getClassicButton() const { return _classicButton; }
    engine::ui::Button* getTimeTrialButton() const { return _timeTrialButton; }
    engine::ui::Button* getSoundButton() const { return _soundButton; }
    engine::ui::Button* getLeaderboardButton() const { return _leaderboardButton; }
    engine::ui::Button* getRateButton() const { return _rateButton; }

protected:
    friend struct engine::RefFactory;
    MenuScene() = default;

    void createGUI();
    void createListPlayModeButton();
    void createListSettingButton();
    void touchButtonEvent(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    void showInterstitialAds(float dt);

    // The daily-bonus request goes out only when the last successful answer is old enough.
    void checkDailyBonusDue();
    // Sends the daily-bonus request, answered through onHttpRequestCompleted.
    virtual void sendCheckDailyBonus();
    void checkInterstitialShowStatus();
    // Just under the Time Trial button.
    float promotionStripY() const;
    size_t promotedAppCount() const { return GameBaseLayer::listAppInfos.size(); }

    bool _showInterstitial = false;
    GAME_MODE _gameMode = MODE_ENDLESS;
    engine::ui::Button* _soundButton = nullptr;
    engine::ui::Button* _leaderboardButton = nullptr;
    engine::ui::Button* _rateButton = nullptr;
    engine::ui::Button* _classicButton = nullptr;
    engine::ui::Button* _timeTrialButton = nullptr;
};
