/*
 * Builds the save-life dialog and turns a button press or the end of the countdown into a call on
 * the delegate. `init` stores the delegate and price, then lays out the dimmed backdrop, panel,
 * bar and buttons and blocks touches to what lies behind. Button presses and the time-out share
 * the `_answered` flag, so whichever comes first wins. Both paths then call `finish`, which takes
 * the layer out of the scene.
 */
#include "game/popups/AskShowAnswerLayer.h"

#include <algorithm>

#include "engine/action/Actions.h"
#include "engine/core/RefPtr.h"
#include "engine/director/Director.h"
#include "engine/label/Label.h"
#include "engine/scene/ProgressTimer.h"
#include "game/app/GameUtils.h"
#include "game/app/GlobalConstant.h"
#include "game/app/PanelArt.h"
#include "game/popups/AskShowAnswerDelegate.h"
#include "game/popups/PopupSupport.h"

using TouchEventType = engine::ui::Widget::TouchEventType;

AskShowAnswerLayer* AskShowAnswerLayer::create(AskShowAnswerDelegate* delegate, int gemCost, bool offerFreeVideo) {
    return engine::createAutoreleased<AskShowAnswerLayer>(delegate, gemCost, offerFreeVideo);
}

// The price is kept as well as drawn, so the delegate is later given the same number the button
// showed.
bool AskShowAnswerLayer::init(AskShowAnswerDelegate* delegate, int gemCost, bool offerFreeVideo) {
    if (!Layer::init()) return false;
    _delegate = delegate;
    _gemCost = gemCost;
    createGui(gemCost, offerFreeVideo);
    createTouchListener();
    return true;
}

void AskShowAnswerLayer::createGui(int gemCost, bool offerFreeVideo) {
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    // The backdrop reaches past the screen, so it still covers it when the layer is moved a
    // little. For a visible size of 320 by 480 the side is 960, and it spans x from -160 to 800
    // and y from -240 to 720.
    const float side = std::max(2 * visible.width, 2 * visible.height);
    _dimLayer = engine::LayerColor::create({0, 0, 0, 150}, side, side);
    _dimLayer->setAnchorPoint({0, 0});
    _dimLayer->setPosition(-visible.width * 0.5f, -visible.height * 0.5f);
    addChild(_dimLayer, -1);

    _panel = engine::Sprite::create("message_show_answer.png");
    if (!_panel) _panel = engine::Sprite::create();  // a missing picture must not lose the offer
    _panel->setPosition(visible.width * 0.5f, visible.height * 0.65f);
    addChild(_panel);
    const engine::Size box = _panel->getBoundingBox().size;

    engine::Label* title = engine::Label::createWithTTF("Save Life?", PanelArt::TITLE_FONT, 24);
    title->setPosition(box.width * 0.5f, box.height * 0.87f);
    _panel->addChild(title);

    createCountdown();

    const float panelHeight = _panel->getContentSize().height;
    const std::string cost = format("%i ", gemCost);
    // Alone, the gem button sits at 0.4 of the panel height; with a video offer it moves up to 0.5
    // to leave room for the second button at 0.2.
    _gemButton = createChoiceButton(cost.c_str(), "bird_icon.png", 0.8f, panelHeight * (offerFreeVideo ? 0.5f : 0.4f));
    // Without enough gems only the video or the time-out can answer.
    if (GlobalConstant::totalGem < gemCost) _gemButton->setEnabled(false);
    // Without the offer this pointer stays null, which the touch handler has to allow for.
    if (offerFreeVideo) _freeVideoButton = createChoiceButton("FREE", "icon_free_video.png", 1.0f, panelHeight * 0.2f);
}

void AskShowAnswerLayer::createCountdown() {
    const engine::Size box = _panel->getBoundingBox().size;
    engine::Sprite* background = engine::Sprite::create("showAnswerProgressBg.png");
    if (!background) background = engine::Sprite::create();
    background->setPosition(box.width * 0.5f, box.height * 0.7f);
    _panel->addChild(background);

    engine::Sprite* bar = engine::Sprite::create("showAnswerProgressBar.png");
    if (!bar) bar = engine::Sprite::create();
    _countdownBar = engine::ProgressTimer::create(bar);
    _countdownBar->setType(engine::ProgressTimer::Type::BAR);
    // The bar changes in width only, and the midpoint at x 0 makes it shrink towards its left end.
    _countdownBar->setBarChangeRate({1, 0});
    _countdownBar->setMidpoint({0, 0});
    _countdownBar->setAnchorPoint({0, 0});
    _countdownBar->setPosition(0, 0);
    _countdownBar->setPercentage(100);
    background->addChild(_countdownBar);
    // The bar runs evenly from 100 to 0, so 60 is left after two of the five seconds. The callback
    // holds a bare `this`; the action belongs to a descendant of the layer, so removing the layer
    // with cleanup stops it too.
    _countdownBar->runAction(engine::Sequence::create(engine::ProgressTo::create(COUNTDOWN_SECONDS, 0),
                                                      engine::CallFunc::create([this] { timeoutShowDialog(); })));
}

// Both buttons are built alike and report to one handler, which tells them apart by the sender. A
// missing icon is left out and the button still works.
engine::ui::Button* AskShowAnswerLayer::createChoiceButton(const char* text, const char* iconFile, float iconScale,
                                                           float y) {
    engine::ui::Button* button = engine::ui::Button::create("btn_yes.png");
    button->setPosition(_panel->getContentSize().width * 0.5f, y);
    const engine::Size size = button->getContentSize();

    engine::Label* label = engine::Label::createWithTTF(text, PanelArt::TITLE_FONT, 18);
    label->setColor(engine::Color3B::BLACK);
    label->setPosition(size.width * 0.4f, size.height * 0.5f);
    button->addChild(label);

    if (engine::Sprite* icon = engine::Sprite::create(iconFile)) {
        icon->setScale(iconScale);
        // The icon's scaled width counts here. With the label centred at 40, 30 wide, and an icon
        // 20 wide, the icon's centre is 70, leaving 5 units between the two.
        const float x = label->getPositionX() + label->getContentSize().width * 0.5f +
                        icon->getBoundingBox().size.width * 0.5f + 5;
        icon->setPosition(x, size.height * 0.5f);
        button->addChild(icon);
    }
    button->addTouchEventListener([this](engine::Ref* sender, TouchEventType type) { touchButtonEvent(sender, type); });
    _panel->addChild(button);
    return button;
}

void AskShowAnswerLayer::createTouchListener() { PopupSupport::swallowAllTouches(this); }

// Only a finished press counts. The flag is set before the delegate is called, so a time-out or
// another press arriving during that call finds the question already answered.
void AskShowAnswerLayer::touchButtonEvent(engine::Ref* sender, TouchEventType type) {
    if (type != TouchEventType::ENDED || _answered) return;
    _answered = true;
    // The delegate may remove this layer's parent tree; keep the layer alive until it is done.
    const engine::RefPtr<AskShowAnswerLayer> alive(this);
    // The extra null test keeps a null sender from matching a video button that was never created.
    // Without a delegate the dialog just closes.
    if (_delegate && sender == _gemButton) {
        _delegate->onSelectedUsingGem(_gemCost);
    } else if (_delegate && sender == _freeVideoButton && _freeVideoButton) {
        _delegate->onSelectedViewFreeVideo();
    }
    finish();
}

// Runs when the bar is empty and does nothing if a button was quicker. As with a press, the local
// reference must last until `finish` has returned, because the delegate or the removal may drop
// the last other one.
void AskShowAnswerLayer::timeoutShowDialog() {
    if (_answered) return;
    _answered = true;
    const engine::RefPtr<AskShowAnswerLayer> alive(this);
    if (_delegate) _delegate->onTimeOut();
    finish();
}

void AskShowAnswerLayer::finish() { removeFromParentAndCleanup(true); }
