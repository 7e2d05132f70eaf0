#pragma once

#include <string>
#include <vector>

#include "engine/core/Vec2.h"
#include "engine/scene/Layer.h"

namespace engine {
class Action;
class EventListenerCustom;
class Node;
}  // namespace engine

class DeviceInfo;
class GameSettings;

// The base of every scene's layer: it turns host events into calls of its virtual handlers,
// holds the one pop-up slot (a message box or the busy indicator) and the records the host
// sends, shared by every scene.
class GameBaseLayer : public engine::Layer {
public:
    static constexpr int TAG_LOADING_INDICATOR = 2000;
    static constexpr int TAG_POPUP_MESSAGE = 2001;
    static constexpr int POPUP_Z_ORDER = 100;

    ~GameBaseLayer() override;
    bool init() override;
    void onEnterTransitionDidFinish() override;
    void onExitTransitionDidStart() override;
    std::string getDescription() const override { return "GameBaseLayer"; }

    // Host event handlers.
    virtual void onReceivedGameData(const char* data) {}
    virtual void onReceivedPromotionApps(const char* json) {}
    virtual void onReceivedGameSettings(const char* json);
    virtual void onReceivedInstallAppLink(const char* data) {}
    virtual void createPromotionAppGUI(float posY) {}
    virtual void onSuccessLoadImage(const char* url) {}
    virtual void onFailLoadImage(const char* url) {}
    virtual void onReadyShowInterstitial() {}
    virtual void onNotReadyShowInterstitial() {}
    virtual void onReceivedRewardWatchVideo(const char* amount);
    virtual void onCloseRewardWatchVideo() {}
    virtual void onFailToShowWatchVideo();
    virtual void onReceivedPushNotification(const char* json);
    virtual void onSuccessShareFbAppLink();
    virtual void onFailShareFbAppLink() {}
    virtual void onSuccessShareFbAppInvite() {}
    virtual void onFailShareFbAppInvite() {}
    virtual void onReceivedRemoteToken(const char* token) {}
    virtual void createGlobalCustomListener();

    // The pop-up slot.
    virtual void closeShowingPopUp();
    virtual void showPopUpMessage(const char* title, const char* message, engine::Node* node, engine::Action* okAction,
                                  const char* okTitle, engine::Action* cancelAction, const char* cancelTitle);
    virtual void showLoadingIndicator();
    virtual void closeLoadingIndicator();

    virtual void onSuccessGetNewQuestionInfo(const std::string& data) {}
    virtual void onSuccessGetDailyBonus(const std::string& data) {}
    virtual void onSuccessUpdateRemoteToken();
    virtual void onSuccessAuthenticatePlayer() {}
    virtual void onVideoTimeOutCounter();

    // Shared utilities.
    void removeNodeFromParent(engine::Node* node);
    void showToastMessage(const char* text, const engine::Vec2& point);
    void showSystemErrorAndBackToMenu(const char* message);
    void onOKSystemErrorAndBackToMenu();
    void forceUpdateVersion();

    static void setDeviceInfo(DeviceInfo* info);
    static void setGameSettings(GameSettings* settings);
    static DeviceInfo* deviceInfo;
    static GameSettings* gameSettings;

protected:
    void commonInit();
    // Routes one host event to its handler.
    void handleGameEvent(int id, const char* payload);

    engine::EventListenerCustom* _gameEventListener = nullptr;
    engine::Node* _promotionPageView = nullptr;
    std::string _forceUpdateLink;
    engine::Node* _videoLoadingLayer = nullptr;
    float _videoTimeRemaining = 0;
};
