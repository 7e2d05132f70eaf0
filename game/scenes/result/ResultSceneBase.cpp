/*
 * Builds the result screen in steps that a derived scene calls in order: backdrop, panel, counter
 * rows, a record label if one was earned, then the buttons. The panel has to exist before anything
 * is placed on it, and the rows are measured so that the record label can stay below them. Every
 * button reports to touchButtonEvent, which either changes the scene, guarded by _isLeaving, or
 * calls the host. Once the entry transition ends, the layer counts the visit in a global counter
 * and asks the host about an interstitial; showing one resets the counter.
 */
#include "game/scenes/result/ResultSceneBase.h"

#include <algorithm>

#include "engine/action/Actions.h"
#include "engine/core/Log.h"
#include "engine/director/Director.h"
#include "engine/label/Label.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/TransitionFade.h"
#include "engine/ui/Button.h"
#include "game/app/GameManager.h"
#include "game/app/GlobalConstant.h"
#include "game/host/NativeHelper.h"
#include "game/online/GameSettings.h"
#include "game/replay/Recorder.h"
#include "game/scenes/base/LabelFit.h"
#include "game/scenes/base/PictureOrBlank.h"
#include "game/scenes/base/SceneDirectory.h"
#include "game/scenes/base/TitledButton.h"

namespace {

using TouchEventType = engine::ui::Widget::TouchEventType;

constexpr float SCENE_FADE = 1.0f;
constexpr float WALL_SLIDE = 2.0f;
constexpr float BACKDROP_FOOT_Y = -88;  // the ground pictures reach below the field on tall screens
// The record line stays off the panel's frame and clear of the counter row above it.
constexpr float RECORD_WIDTH_SHARE = 0.8f;
constexpr float RECORD_CLEARANCE = 2;
constexpr float UNRANKED_LINE_Y = 0.365f;  // between the share row and RESTART GAME
// Room the log-in button keeps from the screen's bottom edge and from the MENU button above it.
constexpr float LOG_IN_MARGIN = 3;

// Before the host has sent any game settings the default threshold applies.
int interstitialThreshold() {
    if (GameBaseLayer::gameSettings) return GameBaseLayer::gameSettings->getInterstitialAdCounter();
    return GameSettings().getInterstitialAdCounter();
}

engine::Vec2 visibleCentre() {
    engine::Director* director = engine::Director::getInstance();
    const engine::Size size = director->getVisibleSize();
    const engine::Vec2 origin = director->getVisibleOrigin();
    return {origin.x + size.width * 0.5f, origin.y + size.height * 0.5f};
}

}  // namespace

// The backdrop

void ResultSceneBase::createGUI() {
    const engine::Size design = GameManager::designResolutionSize;
    const float W = design.width, H = design.height;

    engine::Sprite* background = pictureOrBlank("background_menu.png");
    background->setPosition(W / 2, H / 2);
    addChild(background, 0);

    engine::Sprite* grass = pictureOrBlank("grass_ip5.png");
    grass->setAnchorPoint({0.5f, 0});
    // The anchor is at the bottom centre, so half the width as x puts the picture's left edge at
    // 0.
    grass->setPosition(grass->getBoundingBox().size.width / 2, BACKDROP_FOOT_Y);
    addChild(grass, 1);

    engine::Sprite* left = pictureOrBlank("bg_wall_big_left.png");
    const float leftWidth = left->getContentSize().width;
    // A wall 200 wide starts centred at -100, wholly outside the design area, and slides to 100,
    // where its outer edge meets the area's edge. The right wall mirrors this from W + 100 to W -
    // 100.
    left->setPosition(-leftWidth / 2, H / 2);
    addChild(left, 2);
    left->runAction(engine::MoveTo::create(WALL_SLIDE, {leftWidth / 2, H / 2}));

    engine::Sprite* right = pictureOrBlank("bg_wall_big_right.png");
    const float rightWidth = right->getContentSize().width;
    right->setPosition(W + rightWidth / 2, H / 2);
    addChild(right, 2);
    right->runAction(engine::MoveTo::create(WALL_SLIDE, {W - rightWidth / 2, H / 2}));

    engine::Sprite* eggs = pictureOrBlank("bg_egg_playing_ip5.png");
    eggs->setAnchorPoint({0.5f, 0});
    eggs->setPosition(eggs->getBoundingBox().size.width / 2, BACKDROP_FOOT_Y);
    addChild(eggs, 3);
}

// The statistics panel

void ResultSceneBase::createPanel() {
    _panel = pictureOrBlank("background_options.png");
    const engine::Vec2 centre = visibleCentre();
    // Only half of the layer's lift is taken back: with an adjustment of 40 the panel ends up 20
    // above the visible centre on the screen.
    _panel->setPosition(centre.x, centre.y - GlobalConstant::layerAdjustPosY / 2);
    // The panel shares z 0 with the background picture and so relies on being added after it.
    // Grass, walls and eggs have a higher z and stand in front.
    addChild(_panel, 0);

    const engine::Size panel = _panel->getContentSize();
    engine::Label* title = engine::Label::createWithTTF("GAME OVER", GameManager::FILE_FONT_NAME, 22);
    title->setPosition(panel.width * 0.5f, panel.height * 0.94f);
    _panel->addChild(title);
}

void ResultSceneBase::addCounterRows(const std::vector<CounterRow>& rows) {
    const engine::Size panel = _panel->getContentSize();
    const auto addText = [this](const std::string& text, float x, float y, float room) {
        engine::Label* label = engine::Label::createWithTTF(text, "Dimbo.ttf", 16);
        label->setColor({0, 153, 51});
        label->setAnchorPoint({0, 0.5f});
        label->setPosition(x, y);
        // The left-middle anchor keeps the text starting at x however far it is shrunk.
        shrinkToWidth(label, room);
        _panel->addChild(label, Z_PANEL_TEXT);
    };
    // A caption ends a little before its value's column; a value stays inside the panel.
    for (const CounterRow& row : rows) {
        const float y = panel.height * row.heightShare;
        // On a panel 300 wide the caption runs from 60 to 204 at most, and the value from 210 to
        // 285 at most.
        addText(row.caption, panel.width * 0.2f, y, panel.width * 0.48f);
        addText(row.value, panel.width * 0.7f, y, panel.width * 0.25f);
    }
    // Finds the lowest edge after shrinking. The title has another z and is passed over, but the
    // record and unranked lines share Z_PANEL_TEXT, so the rows must be added before them or those
    // lines would be measured as rows.
    for (engine::Node* child : _panel->getChildren())
        if (dynamic_cast<engine::Label*>(child) && child->getLocalZOrder() == Z_PANEL_TEXT)
            _rowsBottom = std::min(_rowsBottom, child->getBoundingBox().getMinY());
}

void ResultSceneBase::showRecordLabel(const char* text) {
    const engine::Size panel = _panel->getContentSize();
    engine::Label* label = engine::Label::createWithTTF(text, "Dimbo.ttf", 19.2f);
    label->setColor({11, 173, 193});
    const float y = panel.height * 0.55f;
    label->setPosition(panel.width * 0.5f, y);
    // A long record text in a wide face would reach the frame, or the row above on a short panel.
    const float roomAbove = _rowsBottom - RECORD_CLEARANCE - y;
    // The label is centred on y, so it may be twice as high as the room above its centre. On a
    // panel 400 high y is 220; with the rows ending at 236 the room is 14 and the label may be 28
    // high. With no room left the panel's height is the limit, which in practice leaves the width
    // to decide.
    shrinkToFit(label, panel.width * RECORD_WIDTH_SHARE, roomAbove > 0 ? 2 * roomAbove : panel.height);
    _panel->addChild(label, Z_PANEL_TEXT);
    label->runAction(engine::Blink::create(5.0f, 10));
}

// Why the game just played is not on the leaderboard, in one short line under the records.
void ResultSceneBase::showUnrankedLine() {
    const std::string& why = replay::Recorder::shared().lastUnranked();
    // During playback the line is left out even when a reason is still recorded.
    if (why.empty() || replay::Recorder::shared().isPlayingBack()) return;
    const engine::Size panel = _panel->getContentSize();
    engine::Label* label = engine::Label::createWithTTF("Not ranked: " + why, "Dimbo.ttf", 12);
    label->setColor({120, 120, 120});
    label->setPosition(panel.width * 0.5f, panel.height * UNRANKED_LINE_Y);
    shrinkToFit(label, panel.width * RECORD_WIDTH_SHARE, panel.height);
    _panel->addChild(label, Z_PANEL_TEXT);
}

// The buttons

void ResultSceneBase::createButtons() {
    showUnrankedLine();
    const engine::Size panel = _panel->getContentSize();
    const auto handler = [this](engine::Ref* sender, TouchEventType type) { touchButtonEvent(sender, type); };

    // One above the other, a 12-unit gap centred on 19 % of the panel's height.
    _restartButton = createTitledButton("btn_long.png", "RESTART GAME");
    // On a panel 400 high the line lies at 76. A RESTART GAME button 40 high is centred at 102 and
    // reaches down to 82; a MENU button of the same height is centred at 50 and reaches up to 70.
    _restartButton->setPosition(
        panel.width * 0.5f, panel.height * 0.19f + 6 + _restartButton->getBoundingBox().size.height * 0.5f);
    _restartButton->addTouchEventListener(handler);
    _panel->addChild(_restartButton);

    _menuButton = createTitledButton("btn_short.png", GameManager::STR_MENU);
    _menuButton->setPosition(panel.width * 0.5f,
                             panel.height * 0.19f - 6 - _menuButton->getBoundingBox().size.height * 0.5f);
    _menuButton->addTouchEventListener(handler);
    _panel->addChild(_menuButton);

    createShareRow();
    // Comes after the MENU button is placed, because placeLogInButton reads that button's lower
    // edge. For a player already signed in _logInButton stays null.
    if (!GlobalConstant::isAuthenticatePlayer) createLogInButton();
}

void ResultSceneBase::createShareRow() {
    const engine::Size panel = _panel->getContentSize();
    const float y = panel.height * 0.45f, middle = panel.width * 0.5f;
    const auto handler = [this](engine::Ref* sender, TouchEventType type) { touchButtonEvent(sender, type); };

    _twitterButton = engine::ui::Button::create("btn_twitter.png");
    _facebookButton = engine::ui::Button::create("btn_facebook.png");
    _shareButton = engine::ui::Button::create("btn_share.png");
    const float twitterWidth = _twitterButton->getBoundingBox().size.width;
    _twitterButton->setPosition(middle, y);
    // With all three buttons 50 wide, Facebook is centred 70 left of the middle and the share
    // button 70 right of it, which leaves 20 between neighbours.
    _facebookButton->setPosition(middle - _facebookButton->getBoundingBox().size.width - 20, y);
    _shareButton->setPosition(
        middle + twitterWidth * 0.5f + 20 + _shareButton->getBoundingBox().size.width * 0.5f, y);
    for (engine::ui::Button* button : {_twitterButton, _facebookButton, _shareButton}) {
        button->addTouchEventListener(handler);
        _panel->addChild(button);
    }
}

void ResultSceneBase::createLogInButton() {
    _logInButton = engine::ui::Button::create("btn_short.png");
    _logInButton->addTouchEventListener(
        [this](engine::Ref* sender, TouchEventType type) { touchButtonEvent(sender, type); });
    // On the layer, not the panel: the grass and eggs in front of the panel would hide it.
    addChild(_logInButton, Z_LOG_IN_BUTTON);
    placeLogInButton();

    const engine::Size button = _logInButton->getContentSize();
    engine::Sprite* picture = _logInButton->getRendererNormal();
    engine::Sprite* icon = pictureOrBlank("game_services.png");
    // The icon's left edge sits 10 units inside the button; the title is centred at 65 % of the
    // width to leave room for it.
    icon->setPosition(10 + icon->getContentSize().width * 0.5f, button.height * 0.5f);
    picture->addChild(icon);
    engine::Label* title = engine::Label::createWithTTF("Log In", GameManager::FILE_FONT_NAME, 22);
    title->setColor({163, 50, 22});
    title->setPosition(button.width * 0.65f, button.height * 0.55f);
    picture->addChild(title);
}

// Below the panel's bottom edge where the screen has room for it; on a short screen it rises just
// enough to be whole, and shrinks rather than cover the MENU button.
void ResultSceneBase::placeLogInButton() {
    const engine::Size panel = _panel->getContentSize();
    // The panel's lower left corner in this layer's coordinates: its position is that of its
    // anchor point, so the anchor's offset comes off.
    const engine::Vec2 panelOrigin = _panel->getPosition() - _panel->getAnchorPointInPoints();
    const float height = _logInButton->getContentSize().height;
    const float x = panelOrigin.x + panel.width * 0.5f;
    // For a button 40 high the centre lies 32 below the panel, so its top edge is 12 below and its
    // bottom edge 52 below.
    const float belowPanel = panelOrigin.y - height * 0.8f;
    // The scene factory lifts this layer by the adjustment: the screen's bottom in its coordinates.
    const float screenBottom = engine::Director::getInstance()->getVisibleOrigin().y -
                               GlobalConstant::layerAdjustPosY + LOG_IN_MARGIN;
    if (belowPanel - height * 0.5f >= screenBottom) {
        _logInButton->setPosition(x, belowPanel);
        return;
    }
    // The MENU button's box is in the panel's coordinates, so the panel's origin is added before
    // it is compared with the screen's bottom.
    const float menuBottom = panelOrigin.y + _menuButton->getBoundingBox().getMinY() - LOG_IN_MARGIN;
    // A room of 30 for a button 40 high gives a scale of 0.75. The clamp keeps the button from
    // growing past full size or shrinking below half.
    const float scale = std::clamp((menuBottom - screenBottom) / height, 0.5f, 1.0f);
    _logInButton->setScale(scale);
    // Half the scaled height above the limit, so the bottom edge rests exactly on it.
    _logInButton->setPosition(x, screenBottom + height * scale * 0.5f);
}

void ResultSceneBase::touchButtonEvent(engine::Ref* sender, TouchEventType type) {
    // A press, a move or a cancelled touch does nothing; only a completed tap acts.
    if (type != TouchEventType::ENDED) return;
    if (sender == _restartButton) {
        restartGame();
    } else if (sender == _menuButton) {
        backToMenu();
    } else if (sender == _facebookButton) {
        NativeHelper::shareAppLinkOnFaceBook(GameManager::STR_SHARE_FACEBOOK_LINK);
        logShareEvent("shareFacebook_%s_%s", "btnShareFacebook");
    } else if (sender == _twitterButton) {
        // The text is a temporary that lives until this call returns, so the pointer is valid only
        // during the call.
        NativeHelper::postToTwitter(getShareText().c_str());
        logShareEvent("shareTwitter_%s_%s", "btnShareTwitter");
    } else if (sender == _shareButton) {
        NativeHelper::shareNow(getShareText().c_str());
        logShareEvent("shareNow_%s_%s", "btnShareNow");
    } else if (_logInButton && sender == _logInButton) {
        NativeHelper::logInToGamePlayServices();
    }
}

void ResultSceneBase::restartGame() {
    // Checked before the new scene is created, so a second tap does not build one that would go
    // unused.
    if (_isLeaving) return;
    // The restart is reported only once the change is under way. If there was no scene to open,
    // nothing is sent and the button can be tapped again.
    if (!leaveFor(createRestartScene(), true, "restart scene")) return;
    const std::string event = GlobalConstant::getEventName("restartGame_%s_%s", _mode, _skill);
    NativeHelper::logFirebaseAnalyticsEvent(event.c_str(), "btnRestartGame", 1);
}

void ResultSceneBase::backToMenu() {
    if (_isLeaving) return;
    // The menu factory is reached through SceneDirectory and may be unset; the null scene then
    // makes leaveFor log and stay here. The false argument tells the menu not to offer an
    // interstitial.
    engine::Scene* menu =
        SceneDirectory::createMenuScene ? SceneDirectory::createMenuScene(false, MODE_ENDLESS) : nullptr;
    if (!leaveFor(menu, switchesInputOffForMenu(), "menu scene")) return;
    NativeHelper::logFirebaseAnalyticsEvent("btnClick", "btnBackScoreToMenu", 1);
}

bool ResultSceneBase::leaveFor(engine::Scene* scene, bool inputOff, const char* what) {
    if (!scene) {
        engine::log("%s: no %s to open", getDescription().c_str(), what);
        return false;
    }
    // Set only after the null check, since a failed attempt must leave both buttons working.
    _isLeaving = true;
    engine::Director* director = engine::Director::getInstance();
    // The fade switches input back on when it ends.
    if (inputOff) director->setInputDispatchingEnabled(false);
    director->replaceScene(engine::TransitionFade::create(SCENE_FADE, scene));
    return true;
}

void ResultSceneBase::logShareEvent(const char* pattern, const char* item) {
    const std::string event = GlobalConstant::getEventName(pattern, _mode, _skill);
    NativeHelper::logFirebaseAnalyticsEvent(event.c_str(), item, getShareValue());
}

// Entry, interstitial and sign-in

void ResultSceneBase::onEnterTransitionDidFinish() {
    GameBaseLayer::onEnterTransitionDidFinish();
    // Counted before the comparison: with a threshold of 3 and the counter at 0, the first two
    // entries pass false and the third passes true. The host answers through
    // onReadyShowInterstitial or onNotReadyShowInterstitial.
    ++GlobalConstant::waitForShowInterstitialAdsCounter;
    NativeHelper::checkForInterstitialShowStatus(GlobalConstant::waitForShowInterstitialAdsCounter >=
                                                 interstitialThreshold());
}

void ResultSceneBase::onReadyShowInterstitial() {
    // Input stays off for the second before the ad, so that no tap can leave the scene meanwhile.
    // showInterstitialAds switches it on again, so the two belong together.
    engine::Director::getInstance()->setInputDispatchingEnabled(false);
    scheduleOnce(&ResultSceneBase::showInterstitialAds, 1.0f);
}

void ResultSceneBase::showInterstitialAds(float) {
    NativeHelper::logFirebaseAnalyticsEvent("showInterstitial",
                                            GlobalConstant::getGameModeName(_mode).c_str(), 1);
    NativeHelper::showInterstitialAds();
    engine::Director::getInstance()->setInputDispatchingEnabled(true);
    // The count towards the next ad starts over only here, after the host was asked to show one.
    GlobalConstant::waitForShowInterstitialAdsCounter = 0;
}

void ResultSceneBase::onSuccessAuthenticatePlayer() {
    // The button is missing when the player was signed in before the screen was built. It is
    // hidden and not removed, so _logInButton stays valid for touchButtonEvent.
    if (_logInButton) _logInButton->setVisible(false);
}
