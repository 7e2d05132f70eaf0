#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Geometry.h"
#include "engine/core/RefPtr.h"
#include "engine/event/EventListener.h"
#include "engine/core/Vec2.h"
#include "engine/scene/Layer.h"
#include "engine/ui/Widget.h"

namespace engine {
class Action;
class EventListenerCustom;
class HttpClient;
class HttpResponse;
class Node;
namespace ui {
class Button;
class PageView;
}  // namespace ui
}  // namespace engine

class AppInfo;
class ButtonAppInfo;
class DeviceInfo;
class GameSettings;
class ResponseData;

// The receiver of a web-service answer: a member function of an engine object, called on the
// main thread. Every caller in the game passes the layer and its onHttpRequestCompleted.
using HttpResponseCallback = void (engine::Ref::*)(engine::HttpClient*, engine::HttpResponse*);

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
    virtual void onReceivedGameData(const char* /*data*/) {}
    virtual void onReceivedPromotionApps(const char* json);
    virtual void onReceivedGameSettings(const char* json);
    virtual void onReceivedInstallAppLink(const char* /*data*/) {}
    virtual void createPromotionAppGUI(float posY);
    virtual void onSuccessLoadImage(const char* url);
    virtual void onFailLoadImage(const char* url);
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
    virtual void onReceivedRemoteToken(const char* token);
    virtual void createGlobalCustomListener();

    // Web-service requests; each answer reaches `callback` on `target`.
    virtual void sendGetOnlineQuestion(engine::Ref* target, HttpResponseCallback callback, int level);
    virtual void requestCheckDailyBonus(engine::Ref* target, HttpResponseCallback callback);
    virtual void requestUpdateToken(engine::Ref* target, HttpResponseCallback callback, const char* token);
    virtual void requestInstallApps(engine::Ref* target, HttpResponseCallback callback);

    // The pop-up slot.
    virtual void closeShowingPopUp();
    virtual void showPopUpMessage(const char* title, const char* message, engine::Node* node, engine::Action* okAction,
                                  const char* okTitle, engine::Action* cancelAction, const char* cancelTitle);
    virtual void showLoadingIndicator();
    virtual void closeLoadingIndicator();

    virtual void onSuccessGetNewQuestionInfo(const std::string& /*data*/) {}
    virtual void onSuccessGetDailyBonus(const std::string& data);
    void creditDailyBonus(int reward, const std::string& message);
    virtual void onSuccessUpdateRemoteToken();
    virtual void onSuccessAuthenticatePlayer() {}
    virtual void onVideoTimeOutCounter();
    // The common handler of every web-service answer.
    virtual void onHttpRequestCompleted(engine::HttpClient* client, engine::HttpResponse* response);

    // False (with the pop-up the endpoint calls for, or none) unless the exchange completed with 200.
    bool validateHttpResponse(engine::HttpResponse* response);
    void showForceUpdateMessage(const char* message, const char* link);

    // Media: a picture, video or web view of `size` at `point`, not yet added anywhere; null
    // while a downloaded picture has not arrived (asked for, then host event 6).
    engine::Node* createMediaGUI(const std::string& link, const engine::Size& size, const engine::Vec2& point,
                                 bool withoutSource);
    engine::ui::Button* createPlayButtonVideo(const char* title, engine::Node* parent, const engine::Vec2& point);
    void startVideoTimeCounter(engine::Node* parent, int seconds);
    void stopVideoTimeCounter();
    void timeCounter(float elapsed);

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
    // The promoted apps that passed the language filter, in received order. A layer's strip
    // shares the records, so replacing the list never frees what a strip still shows.
    static std::vector<std::shared_ptr<AppInfo>> listAppInfos;

    engine::ui::PageView* getPromotionPageView() const { return _promotionPageView; }
    const std::vector<ButtonAppInfo*>& getAppButtons() const { return _listAppButtons; }
    engine::Node* getVideoLoadingLayer() const { return _videoLoadingLayer; }
    float getVideoTimeRemaining() const { return _videoTimeRemaining; }

protected:
    void commonInit();
    // Routes one host event to its handler.
    void handleGameEvent(int id, const char* payload);
    void touchPromoAppButtonEvent(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    void removePromotionStrip();

    // Held, not borrowed: a layer kept alive by a pending request can outlive the dispatcher's
    // own reference (a director reset drops every listener).
    engine::RefPtr<engine::EventListenerCustom> _gameEventListener;
    engine::ui::PageView* _promotionPageView = nullptr;
    std::vector<std::shared_ptr<AppInfo>> _listPromotionApps;
    std::vector<ButtonAppInfo*> _listAppButtons;  // children of the strip's pages
    std::string _forceUpdateLink;
    engine::Node* _videoLoadingLayer = nullptr;
    float _videoTimeRemaining = 0;

private:
    // Hands one GET to the HTTP client with the endpoint's path as its tag.
    void sendServiceRequest(engine::Ref* target, HttpResponseCallback callback, const char* path,
                            const std::string& query);
    // The parsed answer of a completed 200 exchange.
    void routeParsedResponse(const std::string& tag, const ResponseData& response);
    void callSuccessHandler(const std::string& tag, const std::string& data);
};
