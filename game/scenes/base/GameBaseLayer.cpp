/*
 * Gives each scene layer its link to the host: one listener per layer receives the global game
 * event and routes it by id to a virtual handler that a scene can override. Entering a scene opens
 * the event channel and leaving it closes the channel, so queued events reach the handlers once
 * the transition is over. Device and settings records are static, shared by all layers and
 * replaced as a whole. Message boxes and the busy indicator share one slot, recognised by two
 * child tags, and showing either one empties it first.
 */
#include "game/scenes/base/GameBaseLayer.h"

#include <ctime>

#include "engine/action/Actions.h"
#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/director/Director.h"
#include "engine/event/EventDispatcher.h"
#include "engine/scene/TransitionFade.h"
#include "game/app/GameUtils.h"
#include "game/app/GlobalConstant.h"
#include "game/host/NativeHelper.h"
#include "game/online/CJsonSerializer.h"
#include "game/online/DeviceInfo.h"
#include "game/online/GameSettings.h"
#include "game/online/PushInfo.h"
#include "game/online/PushMessageLayer.h"
#include "game/popups/LoadingIndicatorLayer.h"
#include "game/popups/MessageBoxLayer.h"
#include "game/scenes/base/CommonFunction.h"
#include "game/scenes/base/GameEventId.h"
#include "game/scenes/base/SceneDirectory.h"

// Null until the first record arrives, so readers must check. The setters free the old record, so
// a pointer taken from here must not be kept across a host event.
DeviceInfo* GameBaseLayer::deviceInfo = nullptr;
GameSettings* GameBaseLayer::gameSettings = nullptr;

GameBaseLayer::~GameBaseLayer() {
    engine::logAt(engine::LogLevel::DEBUG, "GameBaseLayer::~GameBaseLayer");
    // The listener's callback captures this layer, so it has to leave the dispatcher before the
    // layer is gone. The pointer is null when init never got as far as registering.
    if (_gameEventListener) {
        engine::Director::getInstance()->getEventDispatcher()->removeEventListener(_gameEventListener.get());
    }
}

bool GameBaseLayer::init() {
    if (!Layer::init()) return false;
    commonInit();
    return true;
}

void GameBaseLayer::commonInit() {
    _gameEventListener = nullptr;
    _promotionPageView = nullptr;
    // This is a virtual call made from init, not from a constructor, so a scene's override is the
    // one that runs.
    createGlobalCustomListener();
}

void GameBaseLayer::createGlobalCustomListener() {
    engine::logAt(engine::LogLevel::DEBUG, "GameBaseLayer::createGlobalCustomListener");
    // Not tied to the scene graph: the layer hears host events from creation to destruction.
    _gameEventListener = engine::Director::getInstance()->getEventDispatcher()->addCustomEventListener(
        GLOBAL_GAME_EVENT, [this](engine::EventCustom* event) {
            const auto* data = static_cast<const GameEventData*>(event->getUserData());
            // An event without user data is dropped, because there is no id to route by.
            if (data) handleGameEvent(data->id, data->payload);
        });
}

// The payload points into a copy that CommonFunction holds only while it dispatches. A handler
// that needs the text later must copy it, and one that reads it must allow for null.
void GameBaseLayer::handleGameEvent(int id, const char* payload) {
    engine::logAt(engine::LogLevel::DEBUG, "GameBaseLayer::_gameEventListener %i", id);
    switch (id) {
        case RECEIVED_GAME_DATA: onReceivedGameData(payload); break;
        case RECEIVED_PROMOTION_APPS: onReceivedPromotionApps(payload); break;
        case RECEIVED_GAME_SETTINGS: onReceivedGameSettings(payload); break;
        case SUCCESS_LOAD_IMAGE: onSuccessLoadImage(payload); break;
        case FAIL_LOAD_IMAGE: onFailLoadImage(payload); break;
        case READY_SHOW_INTERSTITIAL: onReadyShowInterstitial(); break;
        case NOT_READY_SHOW_INTERSTITIAL: onNotReadyShowInterstitial(); break;
        case RECEIVED_REWARD_WATCH_VIDEO: onReceivedRewardWatchVideo(payload); break;
        case CLOSE_REWARD_WATCH_VIDEO: onCloseRewardWatchVideo(); break;
        case FAIL_TO_SHOW_WATCH_VIDEO: onFailToShowWatchVideo(); break;
        case RECEIVED_REMOTE_TOKEN: onReceivedRemoteToken(payload); break;
        case SUCCESS_AUTHENTICATE_PLAYER:
            // Set before the handler runs, so an override already sees the player as
            // authenticated, and the flag does not depend on the override calling the base.
            GlobalConstant::isAuthenticatePlayer = true;
            onSuccessAuthenticatePlayer();
            break;
        case RECEIVED_PUSH_NOTIFICATION: onReceivedPushNotification(payload); break;
        default: break;  // logged above; nothing handles it
    }
}

void GameBaseLayer::onEnterTransitionDidFinish() {
    Layer::onEnterTransitionDidFinish();
    engine::logAt(engine::LogLevel::DEBUG, "GameBaseLayer::onEnterTransitionDidFinish");
    // Delivers the queue before it returns, so handlers for waiting events run inside this call,
    // ahead of the configuration check below. Overrides of this method must call the base version,
    // or the channel stays closed.
    CommonFunction::SetEventReceiveState(false);
    const time_t now = engine::Clock::nowSeconds();
    // The difference is in seconds. Nothing here moves the time stamp, so until it changes, each
    // scene that finishes entering asks again.
    if (std::difftime(now, GlobalConstant::lastSuccessGetRemoteConfig) >= GlobalConstant::SCHEDULE_RELOAD_REMOTE_CONFIG) {
        NativeHelper::requestRemoteConfig();
    }
}

void GameBaseLayer::onExitTransitionDidStart() {
    Layer::onExitTransitionDidStart();
    engine::logAt(engine::LogLevel::DEBUG, "GameBaseLayer::onExitTransitionDidStart");
    // From here until the next scene has entered, host events wait in the queue instead of
    // reaching a layer that is on its way out.
    CommonFunction::SetEventReceiveState(true);
}

// Records from the host

void GameBaseLayer::setDeviceInfo(DeviceInfo* info) {
    // Takes ownership: the record must come from new, and must not be the one already held, since
    // that is deleted first. Null is allowed and clears it.
    delete deviceInfo;
    deviceInfo = info;
}

void GameBaseLayer::setGameSettings(GameSettings* settings) {
    delete gameSettings;
    gameSettings = settings;
}

void GameBaseLayer::onReceivedGameSettings(const char* json) {
    Json::Value root;
    // Parsing comes before the allocation, so bad JSON leaves nothing to free.
    if (!json || !CJsonSerializer::Parse(json, root)) return;  // the previous settings stay
    auto* settings = new GameSettings();
    settings->Deserialize(root);
    setGameSettings(settings);
}

void GameBaseLayer::onReceivedPushNotification(const char* json) {
    engine::logAt(engine::LogLevel::DEBUG, "GameBaseLayer::onReceivedPushNotification");
    PushInfo push;
    if (!json || !CJsonSerializer::Deserialize(&push, json)) return;
    // The banner is added directly, outside the pop-up slot, so it neither closes a message box
    // nor is removed by closeShowingPopUp.
    if (PushMessageLayer* banner = PushMessageLayer::create(&push)) addChild(banner, 100);
}

// Rewarded videos

void GameBaseLayer::onReceivedRewardWatchVideo(const char* amountText) {
    // A null payload becomes empty text before the conversion. An amount that is not positive ends
    // the method here, with no sound, credit or message.
    const int amount = GameUtils::convertStringToUInt(amountText ? amountText : "");
    if (amount <= 0) return;
    GameUtils::playSoundEffect(SOUND_EFFECT::SE_BONUS);
    // This also saves, so the reward is already stored when the message appears and does not
    // depend on how the player closes it.
    GameUtils::creditGems(amount);
    const std::string text = format("Bạn nhận được phần thưởng là +%i GEM", amount);
    showPopUpMessage("Nhận thưởng", text.c_str(), nullptr, nullptr, nullptr, nullptr, nullptr);
}

void GameBaseLayer::onFailToShowWatchVideo() {
    engine::Director* director = engine::Director::getInstance();
    const engine::Size size = director->getVisibleSize();
    const engine::Vec2 origin = director->getVisibleOrigin();
    // The visible area need not start at zero, so its origin is added: origin (0, 100) and size
    // 720 x 1080 put the toast at (360, 640).
    showToastMessage("Fail to load reward video!", {origin.x + size.width * 0.5f, origin.y + size.height * 0.5f});
}

void GameBaseLayer::onVideoTimeOutCounter() { engine::logAt(engine::LogLevel::DEBUG, "GameBaseLayer::onVideoTimeOutCounter"); }

void GameBaseLayer::onSuccessShareFbAppLink() { GameUtils::playSoundEffect(SOUND_EFFECT::SE_BONUS); }

void GameBaseLayer::onSuccessUpdateRemoteToken() { NativeHelper::saveRemoteToken(); }

// The pop-up slot

void GameBaseLayer::closeShowingPopUp() {
    // Both tags are checked, so this works whichever kind fills the slot and does nothing when it
    // is empty.
    if (getChildByTag(TAG_LOADING_INDICATOR)) removeChildByTag(TAG_LOADING_INDICATOR, true);
    if (getChildByTag(TAG_POPUP_MESSAGE)) removeChildByTag(TAG_POPUP_MESSAGE, true);
}

void GameBaseLayer::showPopUpMessage(const char* title, const char* message, engine::Node* node,
                                     engine::Action* okAction, const char* okTitle, engine::Action* cancelAction,
                                     const char* cancelTitle) {
    // Clearing first means a later message replaces the current one instead of stacking on it. If
    // the box cannot be created, the slot stays empty.
    closeShowingPopUp();
    MessageBoxLayer* box = MessageBoxLayer::create(title, message, node, okAction, okTitle, cancelAction, cancelTitle);
    if (box) addChild(box, POPUP_Z_ORDER, TAG_POPUP_MESSAGE);
}

void GameBaseLayer::showLoadingIndicator() {
    closeShowingPopUp();
    if (LoadingIndicatorLayer* indicator = LoadingIndicatorLayer::create()) {
        addChild(indicator, POPUP_Z_ORDER, TAG_LOADING_INDICATOR);
    }
}

void GameBaseLayer::closeLoadingIndicator() {
    // Removes the indicator alone; a message box that has since taken the slot stays open.
    if (getChildByTag(TAG_LOADING_INDICATOR)) removeChildByTag(TAG_LOADING_INDICATOR, true);
}

// Shared utilities

void GameBaseLayer::removeNodeFromParent(engine::Node* node) {
    if (node) node->removeFromParentAndCleanup(true);
}

void GameBaseLayer::showToastMessage(const char* text, const engine::Vec2& point) {
    // The callback captures this layer, so it must not run after the layer has been destroyed.
    GameUtils::showToasMessage(this, [this](engine::Node* toast) { removeNodeFromParent(toast); }, text, point);
}

void GameBaseLayer::showSystemErrorAndBackToMenu(const char* message) {
    // The box gets an OK action only; the null cancel action and titles are passed on as they are.
    // The menu is opened when that action runs, not here.
    showPopUpMessage("Information", message, this, engine::CallFunc::create([this] { onOKSystemErrorAndBackToMenu(); }),
                     nullptr, nullptr, nullptr);
}

void GameBaseLayer::onOKSystemErrorAndBackToMenu() {
    // Pushed, not replaced: the scene that failed stays below the menu.
    engine::Scene* menu = SceneDirectory::createMenuScene ? SceneDirectory::createMenuScene(false, MODE_ENDLESS) : nullptr;
    // With no factory registered, or no scene returned, the player stays on the current scene.
    if (menu) engine::Director::getInstance()->pushScene(engine::TransitionFade::create(0.5f, menu));
}

void GameBaseLayer::forceUpdateVersion() { NativeHelper::openURL(_forceUpdateLink.c_str()); }
