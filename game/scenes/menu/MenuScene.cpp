/*
 * Builds the main menu inside the visible area, answers its buttons, and runs the entry checks
 * once the transition is over. The play buttons are built before any promotion strip, because the
 * strip's height is measured from the Time Trial button. An interstitial takes a round trip: entry
 * raises a counter shared with the result scenes and asks the host, onReadyShowInterstitial blocks
 * input and schedules the showing, and the showing unblocks input and zeroes the counter.
 */
#include "game/scenes/menu/MenuScene.h"

#include <algorithm>
#include <ctime>

#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/director/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"
#include "game/app/GameManager.h"
#include "game/app/GameUtils.h"
#include "game/app/GlobalConstant.h"
#include "game/host/NativeHelper.h"
#include "game/online/GameSettings.h"
#include "game/scenes/menu/ChooseGameModeLayer.h"
#include "game/scenes/menu/MenuLayout.h"
#include "game/scenes/base/TitledButton.h"

using TouchEventType = engine::ui::Widget::TouchEventType;

namespace {

constexpr const char* SOUND_ON_PICTURE = "btn_sound_on.png";
constexpr const char* SOUND_OFF_PICTURE = "btn_sound_off.png";

// A missing picture is logged by the sprite factory; the menu still shows what it has.
void addPicture(engine::Node* layer, const char* picture, const engine::Vec2& anchor, const engine::Vec2& position,
                int z, float scale = 1) {
    engine::Sprite* sprite = engine::Sprite::create(picture);
    if (!sprite) return;
    sprite->setScale(scale);
    sprite->setAnchorPoint(anchor);
    sprite->setPosition(position);
    layer->addChild(sprite, z);
}

}  // namespace

// When create gives null the scene is still returned, only without a menu in it.
engine::Scene* MenuScene::createScene(bool showInterstitial, GAME_MODE mode) {
    engine::Scene* scene = engine::Scene::create();
    if (MenuScene* layer = create(showInterstitial, mode)) scene->addChild(layer);
    return scene;
}

MenuScene* MenuScene::create(bool showInterstitial, GAME_MODE mode) {
    return engine::createAutoreleased<MenuScene>(showInterstitial, mode);
}

// The arguments are stored before anything is built; a failure in the base layer stops here,
// before a child is added.
bool MenuScene::init(bool showInterstitial, GAME_MODE mode) {
    if (!GameBaseLayer::init()) return false;
    _showInterstitial = showInterstitial;
    _gameMode = mode;
    createGUI();
    NativeHelper::setShowAdsPosition(true);
    return true;
}

// Screen

void MenuScene::createGUI() {
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    const float S = GlobalConstant::ABSOLUTE_CONTENT_SCALE;
    addPicture(this, "background_menu.png", {0.5f, 0}, {visible.width / 2, 0}, 0);
    // The logo hangs from its top centre. A positive shift lowers it by that amount; a negative
    // one counts as 0, so the logo is not pushed past the top edge.
    addPicture(this, "game_name.png", {0.5f, 1},
               {visible.width / 2, visible.height - std::max(GlobalConstant::layerAdjustPosY, 0.0f)}, 0, S);
    // At z 1 the walls draw over the logo and the play buttons, which are at z 0, but under the
    // small buttons at Z_SETTING_BUTTONS.
    addPicture(this, "menu_left_wall.png", {0, 0}, {0, 0}, 1);
    addPicture(this, "menu_right_wall.png", {1, 0}, {visible.width, 0}, 1);
    createListPlayModeButton();
    createListSettingButton();
    // Apps that are already listed get their strip at once; a list that comes later gets it in
    // onReceivedPromotionApps. Either way the Time Trial button must exist first.
    if (promotedAppCount() > 0) createPromotionAppGUI(promotionStripY());
}

void MenuScene::createListPlayModeButton() {
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    const float S = GlobalConstant::ABSOLUTE_CONTENT_SCALE;
    const float baseLine = MenuLayout::playButtonsBaseLine(visible);
    const float gap = MenuLayout::PLAY_BUTTON_GAP * S;
    auto handler = [this](engine::Ref* sender, TouchEventType type) { touchButtonEvent(sender, type); };

    _classicButton = createTitledButton("btn_bg_menu.png", GameManager::STR_CLASSIC);
    _timeTrialButton = createTitledButton("btn_bg_menu.png", GameManager::STR_TIME_TRIAL);
    for (engine::ui::Button* button : {_classicButton, _timeTrialButton}) {
        button->setScale(S);
        button->addTouchEventListener(handler);
    }
    // Read after setScale, so that the spacing uses the scaled height. With a base line of 480, a
    // gap of 12 and a height of 100, the centres land at 542 and 418, which leaves 24 between the
    // buttons.
    const float height = _classicButton->getBoundingBox().size.height;
    _classicButton->setPosition(visible.width / 2, baseLine + gap + height / 2);
    _timeTrialButton->setPosition(visible.width / 2, baseLine - gap - height / 2);
    addChild(_classicButton, 0);
    addChild(_timeTrialButton, 0);
}

void MenuScene::createListSettingButton() {
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    const float S = GlobalConstant::ABSOLUTE_CONTENT_SCALE;
    const float gap = MenuLayout::SETTING_BUTTON_GAP * S;
    auto handler = [this](engine::Ref* sender, TouchEventType type) { touchButtonEvent(sender, type); };

    _soundButton = engine::ui::Button::create(GlobalConstant::isSoundOn ? SOUND_ON_PICTURE : SOUND_OFF_PICTURE);
    _leaderboardButton = engine::ui::Button::create("btn_highscore.png");
    _rateButton = engine::ui::Button::create("btn_rate.png");
    for (engine::ui::Button* button : {_soundButton, _leaderboardButton, _rateButton}) {
        button->setScale(S);
        button->addTouchEventListener(handler);
    }
    // The leaderboard button's box spaces the whole row, so the even gaps rely on three pictures
    // of equal width. With a width of 60 and a gap of 20 the outer centres lie 80 from the middle.
    const engine::Size box = _leaderboardButton->getBoundingBox().size;
    const float y = box.height * 0.8f;
    _soundButton->setPosition(visible.width / 2 - box.width - gap, y);
    _leaderboardButton->setPosition(visible.width / 2, y);
    _rateButton->setPosition(visible.width / 2 + box.width + gap, y);
    for (engine::ui::Button* button : {_soundButton, _leaderboardButton, _rateButton})
        addChild(button, Z_SETTING_BUTTONS);
}

// Needs createListPlayModeButton to have run. A button centred at 418 with a height of 100 and a
// scale of 1 gives 418 - 50 - 10 = 358.
float MenuScene::promotionStripY() const {
    const float S = GlobalConstant::ABSOLUTE_CONTENT_SCALE;
    return _timeTrialButton->getPositionY() - _timeTrialButton->getBoundingBox().size.height / 2 - 10 * S;
}

// Buttons

void MenuScene::touchButtonEvent(engine::Ref* sender, TouchEventType type) {
    // Only a completed touch acts; the other touch events end here.
    if (type != TouchEventType::ENDED) return;
    if (sender == _classicButton || sender == _timeTrialButton) {
        GameUtils::playSoundEffect(SE_INCHYPOP);
        const GAME_MODE mode = sender == _classicButton ? MODE_ENDLESS : MODE_TIME_TRIAL;
        // The choice becomes a child above everything else the menu places itself; if it cannot be
        // created, the menu simply stays as it is.
        if (ChooseGameModeLayer* choice = ChooseGameModeLayer::create(mode)) addChild(choice, Z_CHOOSE_GAME_MODE);
    } else if (sender == _soundButton) {
        // The running setting only: the pause screen is what writes it to the store.
        GlobalConstant::isSoundOn = !GlobalConstant::isSoundOn;
        // The flag is flipped first, so the picture shows the new state.
        _soundButton->loadTextureNormal(GlobalConstant::isSoundOn ? SOUND_ON_PICTURE : SOUND_OFF_PICTURE);
        GameUtils::playSoundEffect(SE_INCHYPOP);
    } else if (sender == _leaderboardButton) {
        GameUtils::playSoundEffect(SE_INCHYPOP);
        NativeHelper::showLeaderBoard(0);
        NativeHelper::logFirebaseAnalyticsEvent("btnClick", "btnLeaderBoard", 1);
    } else if (sender == _rateButton) {
        GameUtils::playSoundEffect(SE_INCHYPOP);
        NativeHelper::showRateApp("");
        NativeHelper::logFirebaseAnalyticsEvent("btnClick", "btnRateApp", 1);
    }
}

// Entry

void MenuScene::onEnterTransitionDidFinish() {
    GameBaseLayer::onEnterTransitionDidFinish();
    checkDailyBonusDue();
    // Only a menu opened with the flag counts towards the interstitial; other entries leave the
    // counter alone.
    if (_showInterstitial) checkInterstitialShowStatus();
}

void MenuScene::checkDailyBonusDue() {
    const time_t now = engine::Clock::nowSeconds();
    // An age exactly equal to the interval is already due. The stored time is not touched here, so
    // sending a request does not by itself count as a check.
    if (std::difftime(now, GlobalConstant::lastCheckDailyBonus) >= GlobalConstant::SCHEDULE_CHECK_DAILY_BONUS) {
        sendCheckDailyBonus();
    }
}

void MenuScene::sendCheckDailyBonus() {
    // The cast turns the base class's member function into the callback type that the request
    // takes, with this layer as the target.
    requestCheckDailyBonus(this, static_cast<HttpResponseCallback>(&GameBaseLayer::onHttpRequestCompleted));
}

void MenuScene::checkInterstitialShowStatus() {
    ++GlobalConstant::waitForShowInterstitialAdsCounter;
    // Remote settings that never arrived count as their defaults.
    const int threshold = GameBaseLayer::gameSettings ? GameBaseLayer::gameSettings->getInterstitialAdCounter()
                                                      : GameSettings().getInterstitialAdCounter();
    // With a threshold of 3, a counter raised from 2 to 3 passes true. The counter is not reset
    // here, so it stays at or over the threshold until an interstitial is really shown.
    NativeHelper::checkForInterstitialShowStatus(GlobalConstant::waitForShowInterstitialAdsCounter >= threshold);
}

// Input stays off during the one-second delay, so no button can be used just before the ad. The
// scheduled call is what switches it on again, so the two lines belong together.
void MenuScene::onReadyShowInterstitial() {
    engine::Director::getInstance()->setInputDispatchingEnabled(false);
    scheduleOnce(&MenuScene::showInterstitialAds, INTERSTITIAL_DELAY);
}

// Nothing was switched off and the counter keeps its value, so the next counted entry asks again.
void MenuScene::onNotReadyShowInterstitial() {}

void MenuScene::showInterstitialAds(float) {
    const std::string item = GlobalConstant::getGameModeName(_gameMode);
    NativeHelper::logFirebaseAnalyticsEvent("showInterstitial", item.c_str(), 1);
    NativeHelper::showInterstitialAds();
    engine::Director::getInstance()->setInputDispatchingEnabled(true);
    GlobalConstant::waitForShowInterstitialAdsCounter = 0;
}

// The base class handles the answer first, so that the count below is taken from the updated list.
void MenuScene::onReceivedPromotionApps(const char* json) {
    GameBaseLayer::onReceivedPromotionApps(json);
    if (promotedAppCount() > 0) createPromotionAppGUI(promotionStripY());
}
