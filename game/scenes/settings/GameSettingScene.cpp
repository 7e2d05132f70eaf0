/*
 * Shows the pause screen's panel over a dimmed backdrop and applies the player's changes. Each
 * control writes straight to the globals and marks the screen as changed; onExit then copies both
 * values to the store. Taps pass through one handler that picks the action by sender. RESUME pops
 * back to the game, MENU pushes the menu through a fade, and both share a leaving flag with the
 * guide button. Layout order matters, because the guide button is placed from the slider and
 * RESUME.
 */
#include "game/scenes/settings/GameSettingScene.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/director/Director.h"
#include "engine/label/Label.h"
#include "engine/resource/SettingsStore.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/TransitionFade.h"
#include "engine/ui/Button.h"
#include "game/app/GameManager.h"
#include "game/app/GameUtils.h"
#include "game/app/GlobalConstant.h"
#include "game/host/NativeHelper.h"
#include "game/popups/HowToPlayLayer.h"
#include "game/scenes/base/SceneDirectory.h"
#include "game/scenes/base/LabelFit.h"
#include "game/scenes/base/PictureOrBlank.h"
#include "game/scenes/base/TitledButton.h"

namespace {

using TouchEventType = engine::ui::Widget::TouchEventType;

constexpr engine::Color3B CAPTION_COLOR{24, 89, 24};
// The guide's button is a smaller one of the game's titled buttons: it fits between the slider
// and RESUME without moving either.
constexpr float HOW_TO_PLAY_BUTTON_SCALE = 0.6f;

// The slider's start; the loading scene clamps the stored value, but a float outside an int's
// range (or a NaN) must not reach the conversion.
int brightnessPercent(float brightness) {
    // Written as a negated comparison because any comparison with NaN is false: NaN, zero and
    // negatives all end here as 0.
    if (!(brightness > 0)) return 0;
    // The cap comes before the cast, so even infinity becomes 100. The cast drops the fraction:
    // 62.7 gives 62.
    return static_cast<int>(std::min(brightness, 100.0f));
}

// Adds a left-aligned caption, x being its left edge and y its vertical middle. The text may reach
// 92% of the panel's width: with a panel 400 wide and x at 60, it gets 400 * 0.92 - 60 = 308
// before it is shrunk.
engine::Label* addCaption(engine::Sprite* panel, const char* text, float x, float y) {
    engine::Label* caption = engine::Label::createWithTTF(text, GameManager::FILE_FONT_NAME, 18);
    caption->setColor(CAPTION_COLOR);
    caption->setAnchorPoint({0, 0.5f});
    caption->setPosition(x, y);
    shrinkToWidth(caption, panel->getContentSize().width * 0.92f - x);  // inside the panel's frame
    panel->addChild(caption);
    return caption;
}

}  // namespace

engine::Scene* GameSettingScene::createScene(GAME_MODE mode) {
    engine::Scene* scene = engine::Scene::create();
    // A failed layer leaves the scene empty; the caller still receives a scene.
    if (GameSettingScene* layer = create(mode)) scene->addChild(layer);
    return scene;
}

GameSettingScene* GameSettingScene::create(GAME_MODE mode) {
    return engine::createAutoreleased<GameSettingScene>(mode);
}

bool GameSettingScene::init(GAME_MODE mode) {
    if (!Layer::init()) return false;
    _gameMode = mode;
    _isChanged = false;
    createGUI();
    return true;
}

void GameSettingScene::createGUI() {
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    const engine::Vec2 origin = engine::Director::getInstance()->getVisibleOrigin();
    addBackdrop(visible);

    _panel = pictureOrBlank("background_options.png");
    _panel->setPosition(origin.x + visible.width / 2, origin.y + visible.height / 2);
    addChild(_panel);
    // Measured while the panel is still unscaled, so the size matches the panel's own coordinates,
    // in which its children are placed.
    const engine::Size panel = _panel->getBoundingBox().size;

    engine::Label* title = engine::Label::createWithTTF("GAME SETTINGS", GameManager::FILE_FONT_NAME, 22);
    title->setPosition(panel.width * 0.5f, panel.height * 0.94f);
    _panel->addChild(title);
    // These three calls keep their order: the guide button reads the positions of the slider and
    // of RESUME, which must exist by then.
    addSettingControls(panel);
    createListActionButton(_panel);
    addHowToPlayButton(_panel);
    // Scaling comes last. The helpers above read the panel's bounding box, which includes the
    // scale; done earlier, the children's offsets would be scaled once in the numbers and again by
    // the panel.
    _panel->setScale(GlobalConstant::ABSOLUTE_CONTENT_SCALE);
}

// Pictures are added from back to front, and the dark layer goes last so that it covers them all.
// The panel is added after this call and stays bright.
void GameSettingScene::addBackdrop(const engine::Size& visible) {
    engine::Sprite* background = pictureOrBlank("background_menu.png");
    background->setAnchorPoint({0.5f, 0});
    background->setPosition(visible.width / 2, 0);
    addChild(background);

    engine::Sprite* name = pictureOrBlank("game_name.png");
    name->setAnchorPoint({0.5f, 1});
    // The name hangs from its top edge. Only a positive adjustment lowers it: at a height of 1136,
    // an adjustment of 20 gives 1116, while -20 counts as 0 and keeps it at the top edge instead
    // of above it.
    name->setPosition(visible.width / 2, visible.height - std::max(GlobalConstant::layerAdjustPosY, 0.0f));
    addChild(name);

    engine::Sprite* left = pictureOrBlank("menu_left_wall.png");
    left->setAnchorPoint({0, 0});
    left->setPosition(0, 0);
    addChild(left);
    engine::Sprite* right = pictureOrBlank("menu_right_wall.png");
    right->setAnchorPoint({1, 0});
    right->setPosition(visible.width, 0);
    addChild(right);

    // Dims the backdrop so that the panel stands out.
    addChild(engine::LayerColor::create({0, 0, 0, 200}));
}

void GameSettingScene::addSettingControls(const engine::Size& panel) {
    const engine::Label* sound =
        addCaption(_panel, GameManager::STR_SOUND_FX, panel.width * 0.15f, panel.height * 0.75f);
    _soundCheckBox = engine::ui::Button::create("btn_checkbox.png");
    // Takes the caption's height so that box and text stay on one line if the row moves.
    _soundCheckBox->setPosition(panel.width * 0.65f, sound->getPositionY());
    _soundCheckBox->addTouchEventListener(
        [this](engine::Ref* sender, TouchEventType type) { touchButtonEvent(sender, type); });
    _panel->addChild(_soundCheckBox);
    _soundTick = pictureOrBlank("btn_check.png");
    const engine::Size box = _soundCheckBox->getContentSize();
    _soundTick->setPosition(box.width / 2, box.height / 2);
    _soundTick->setVisible(GlobalConstant::isSoundOn);
    // The tick is a child of the box's normal picture, so it is centred in that picture's
    // coordinates and moves with it. Showing or hiding it is the only sign of the sound's state.
    _soundCheckBox->getRendererNormal()->addChild(_soundTick);

    addCaption(_panel, GameManager::STR_BACKGROUND_BRIGHTNESS, panel.width * 0.15f, panel.height * 0.58f);
    _brightnessSlider = engine::ui::Slider::create();
    _brightnessSlider->setTouchEnabled(true);
    _brightnessSlider->loadBarTexture("setting_status_bar_bg.png");
    _brightnessSlider->loadSlidBallTextures("egg_setting.png", "egg_setting.png", "");
    _brightnessSlider->loadProgressBarTexture("setting_status_bar_full.png");
    // The slider shows whole percents, but the global keeps its fraction until the player moves
    // the slider.
    _brightnessSlider->setPercent(brightnessPercent(GlobalConstant::backgroundBrightness));
    _brightnessSlider->setPosition(panel.width * 0.5f, panel.height * 0.5f);
    // Attached after the start value is set, so that setting it cannot reach sliderEvent and mark
    // the settings as changed.
    _brightnessSlider->addEventListener(
        [this](engine::Ref* sender, engine::ui::Slider::EventType type) { sliderEvent(sender, type); });
    _panel->addChild(_brightnessSlider);
}

void GameSettingScene::createListActionButton(engine::Sprite* panel) {
    const engine::Size size = panel->getBoundingBox().size;
    const auto handler = [this](engine::Ref* sender, TouchEventType type) { touchButtonEvent(sender, type); };

    _resumeButton = createTitledButton("btn_long.png", GameManager::STR_RESUME);
    // RESUME and MENU sit on either side of a line at 19% of the panel's height, each 6 away from
    // it. With a height of 500 the line is at 95: a RESUME 60 high is centred at 131 and spans 101
    // to 161, a MENU 40 high is centred at 69 and spans 49 to 89.
    _resumeButton->setPosition(size.width * 0.5f,
                               size.height * 0.19f + 6 + _resumeButton->getBoundingBox().size.height / 2);
    _resumeButton->addTouchEventListener(handler);
    panel->addChild(_resumeButton);

    _menuButton = createTitledButton("btn_short.png", GameManager::STR_MENU);
    _menuButton->setPosition(size.width * 0.5f,
                             size.height * 0.19f - 6 - _menuButton->getBoundingBox().size.height / 2);
    _menuButton->addTouchEventListener(handler);
    panel->addChild(_menuButton);
}

// Midway between the slider's lower edge and RESUME's upper edge.
void GameSettingScene::addHowToPlayButton(engine::Sprite* panel) {
    _howToPlayButton = createTitledButton("btn_long.png", "HOW TO PLAY");
    _howToPlayButton->setScale(HOW_TO_PLAY_BUTTON_SCALE);
    // With RESUME's top at 161 and a slider 30 high centred at 250, whose bottom is 235, the
    // button's centre lands at (161 + 235) / 2 = 198.
    const float resumeTop = _resumeButton->getPositionY() + _resumeButton->getBoundingBox().size.height / 2;
    const float sliderBottom =
        _brightnessSlider->getPositionY() - _brightnessSlider->getBoundingBox().size.height / 2;
    _howToPlayButton->setPosition(panel->getBoundingBox().size.width * 0.5f, (resumeTop + sliderBottom) / 2);
    _howToPlayButton->addTouchEventListener(
        [this](engine::Ref* sender, TouchEventType type) { touchButtonEvent(sender, type); });
    panel->addChild(_howToPlayButton);
}

void GameSettingScene::touchButtonEvent(engine::Ref* sender, TouchEventType type) {
    // Acts on the release alone; the other touch phases are dropped, so one tap gives one action.
    if (type != TouchEventType::ENDED) return;
    if (sender == _resumeButton) {
        resumeGame();
    } else if (sender == _menuButton) {
        backToMenu();
    } else if (sender == _soundCheckBox) {
        toggleSound();
    } else if (sender == _howToPlayButton) {
        showHowToPlay();
    }
}

void GameSettingScene::resumeGame() {
    if (_isLeaving) return;
    _isLeaving = true;
    // The paused game resumes itself when it enters the stage again.
    engine::Director::getInstance()->popScene();
    NativeHelper::logFirebaseAnalyticsEvent("resumeGame", GlobalConstant::getGameModeName(_gameMode).c_str(),
                                            1);
}

void GameSettingScene::backToMenu() {
    if (_isLeaving) return;
    engine::Scene* menu =
        SceneDirectory::createMenuScene ? SceneDirectory::createMenuScene(true, _gameMode) : nullptr;
    if (!menu) {
        engine::log("GameSettingScene: no menu scene to open");
        return;
    }
    // Set only once there is a menu to open. After a failed attempt the flag stays false and
    // RESUME still works.
    _isLeaving = true;
    engine::Director::getInstance()->pushScene(engine::TransitionFade::create(1.0f, menu));
    NativeHelper::logFirebaseAnalyticsEvent("backFromGameToMenu",
                                            GlobalConstant::getGameModeName(_gameMode).c_str(), 1);
}

// The paused game's guide over this screen; the game stays paused beneath, and closing the guide
// comes back here.
void GameSettingScene::showHowToPlay() {
    // Once the screen is on its way out, no guide may open over it.
    if (_isLeaving) return;
    GameUtils::playSoundEffect(SOUND_EFFECT::SE_INCHYPOP);
    // The guide goes to the parent, beside this layer rather than inside it; without a parent this
    // layer holds it.
    HowToPlayLayer::showOver(getParent() ? getParent() : this, _gameMode, nullptr);
}

void GameSettingScene::toggleSound() {
    // Counts changes, not differences: switching off and on again still leads to a write on exit.
    _isChanged = true;
    GlobalConstant::isSoundOn = !GlobalConstant::isSoundOn;
    _soundTick->setVisible(GlobalConstant::isSoundOn);
    GameUtils::playSoundEffect(SOUND_EFFECT::SE_INCHYPOP);  // heard only when sound is now on
}

void GameSettingScene::sliderEvent(engine::Ref*, engine::ui::Slider::EventType type) {
    if (type != engine::ui::Slider::EventType::ON_PERCENTAGE_CHANGED) return;
    // Applied during the drag, not on release, so the global holds the latest whole percent at any
    // moment.
    GlobalConstant::backgroundBrightness = static_cast<float>(_brightnessSlider->getPercent());
    _isChanged = true;
}

void GameSettingScene::onExit() {
    // Both keys are written even if one setting changed. A failed flush is only logged: the
    // globals keep the new values for this run, and leaving the screen goes on as usual.
    if (_isChanged) {
        engine::SettingsStore& store = engine::SettingsStore::shared();
        store.setBoolForKey(KEY_SOUND_ON, GlobalConstant::isSoundOn);
        store.setFloatForKey(KEY_BACKGROUND_BRIGHTNESS, GlobalConstant::backgroundBrightness);
        if (!store.flush()) engine::log("GameSettingScene: could not write the settings");
    }
    Layer::onExit();
}
