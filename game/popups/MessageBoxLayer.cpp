/*
 * Builds a modal panel, slides it in from the left and waits for a button. init stores the actions
 * first, because createGui decides by `_cancelAction` whether there is a NO button, and
 * startOpeningAnimation then moves the finished panel. A press goes through touchButtonEvent,
 * which hands the chosen action to the parent and removes the box at once. closePopUpMessage is
 * the other way out: it slides the panel away and runs neither action.
 */
#include "game/popups/MessageBoxLayer.h"

#include <algorithm>

#include "engine/action/Actions.h"
#include "engine/director/Director.h"
#include "engine/label/Label.h"
#include "game/app/GameUtils.h"
#include "game/app/GlobalConstant.h"
#include "game/app/PanelArt.h"
#include "game/popups/PopupSupport.h"

using engine::Vec2;
using TouchEventType = engine::ui::Widget::TouchEventType;

MessageBoxLayer* MessageBoxLayer::create(const char* title, const char* message, engine::Node* node,
                                         engine::Action* okAction, const char* okTitle, engine::Action* cancelAction,
                                         const char* cancelTitle) {
    return engine::createAutoreleased<MessageBoxLayer>(title, message, node, okAction, okTitle, cancelAction, cancelTitle);
}

bool MessageBoxLayer::init(const char* title, const char* message, engine::Node* node, engine::Action* okAction,
                           const char* okTitle, engine::Action* cancelAction, const char* cancelTitle) {
    if (!Layer::init()) return false;
    _node = node;
    // Both members are RefPtr, so the actions stay alive while the box waits for a press, even if
    // the caller keeps no reference.
    _okAction = okAction;
    _cancelAction = cancelAction;
    createGui(title, message, okTitle, cancelTitle);
    startOpeningAnimation();
    GameUtils::playSoundEffect(SOUND_EFFECT::SE_POPUP_OPEN);
    createTouchListener();
    return true;
}

static engine::ui::Button* makeButton(const char* picture, const char* title, float fontSize) {
    engine::ui::Button* button = engine::ui::Button::create(picture);
    button->setTitleText(title);
    button->setTitleFontName(PanelArt::TITLE_FONT);
    button->setTitleFontSize(fontSize);
    button->setTitleColor(engine::Color3B::BLACK);
    return button;
}

void MessageBoxLayer::createGui(const char* title, const char* message, const char* okTitle, const char* cancelTitle) {
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    PopupSupport::addDimLayer(this, std::max(visible.width, visible.height), Vec2::ZERO);

    _panel = engine::Sprite::create(PanelArt::DARK_PANEL);
    if (!_panel) _panel = engine::Sprite::create();  // a missing picture must not lose the message
    _panel->setPosition(PopupSupport::visibleCentre());
    addChild(_panel);
    // Measured while the panel still has scale 1, so these are the panel's own units, in which its
    // children are placed.
    const float pw = _panel->getBoundingBox().size.width, ph = _panel->getBoundingBox().size.height;

    // A null title becomes an empty text, since a string must not be built from a null pointer;
    // the message gets the same treatment.
    engine::Label* titleLabel = engine::Label::createWithTTF(title ? title : "", PanelArt::TITLE_FONT, 16);
    titleLabel->setPosition(pw * 0.5f, ph * 0.87f);
    _panel->addChild(titleLabel);

    engine::Label* messageLabel =
        engine::Label::createWithTTF(message ? message : "", PanelArt::TEXT_FONT, 14, {pw * 0.8f, ph * 0.8f},
                                     engine::TextHAlignment::CENTER, engine::TextVAlignment::CENTER);
    messageLabel->setPosition(pw * 0.5f, ph * 0.55f);
    _panel->addChild(messageLabel);

    // Both buttons share this handler; touchButtonEvent tells them apart by the sender.
    auto handler = [this](engine::Ref* sender, TouchEventType type) { touchButtonEvent(sender, type); };
    const engine::Size panelSize = _panel->getContentSize();
    _okButton = makeButton("btn_yes.png", okTitle ? okTitle : "OK", 16);
    _okButton->addTouchEventListener(handler);
    _panel->addChild(_okButton);
    // Without a cancel action `_noButton` stays null, `cancelTitle` is ignored and OK moves to the
    // middle.
    if (_cancelAction) {
        _noButton = makeButton("btn_no.png", cancelTitle ? cancelTitle : "NO", 12);
        _noButton->addTouchEventListener(handler);
        _panel->addChild(_noButton);
        _okButton->setPosition(panelSize.width * 0.75f, panelSize.height * 0.17f);
        _noButton->setPosition(panelSize.width * 0.25f, panelSize.height * 0.17f);
    } else {
        _okButton->setPosition(panelSize.width * 0.5f, panelSize.height * 0.17f);
    }
    // Scaling comes last: it enlarges or shrinks the children with the panel, and a scale set
    // before the measuring above would count twice in their positions.
    _panel->setScale(GlobalConstant::ABSOLUTE_CONTENT_SCALE);
}

void MessageBoxLayer::startOpeningAnimation() {
    const Vec2 centre = PopupSupport::visibleCentre();
    // The start is one scaled panel width left of x = 0. A centred panel 300 wide then spans -450
    // to -150, wholly outside a view that begins at 0. The bounding box is used because it
    // includes the scale.
    _panel->setPosition(-_panel->getBoundingBox().size.width, _panel->getPositionY());
    engine::Action* slideIn = engine::EaseElasticOut::create(engine::MoveTo::create(0.5f, centre), 0.3f);
    slideIn->setTag(TAG_OPEN_ACTION);
    _panel->runAction(slideIn);
}

void MessageBoxLayer::createTouchListener() { PopupSupport::swallowAllTouches(this); }

void MessageBoxLayer::touchButtonEvent(engine::Ref* sender, TouchEventType type) {
    // A press reports several event types; acting on the end alone gives one sound and one action
    // for each press.
    if (type != TouchEventType::ENDED) return;
    GameUtils::playSoundEffect(SOUND_EFFECT::SE_POPUP_CLOSE);
    engine::Action* action = nullptr;
    // A sender that is neither button leaves the box open. The null test on `_noButton` keeps a
    // null sender from matching a NO button that was not made.
    if (sender == _okButton) {
        action = _okAction.get();
    } else if (sender == _noButton && _noButton) {
        action = _cancelAction.get();
    } else {
        return;
    }
    // The action runs on the layer that showed the box, so it outlives the box.
    if (action && getParent()) getParent()->runAction(action);
    // Removal comes after the action has started, because getParent() gives null once the box is
    // detached. It may also release this layer, so no member is used after it.
    removeFromParentAndCleanup(true);
}

// The removal is the last step of the sequence, so the box stays up and keeps taking touches for
// the half second of the slide. The sequence runs on `_panel`, a child of this layer, which is why
// the call-back can capture `this`.
void MessageBoxLayer::closePopUpMessage() {
    engine::Action* slideOut = engine::Sequence::create(
        {engine::EaseElasticIn::create(
             engine::MoveTo::create(0.5f, Vec2{-_panel->getContentSize().width, _panel->getPositionY()}), 0.3f),
         engine::CallFunc::create([this] { finishClosePopUpMessage(); })});
    slideOut->setTag(TAG_CLOSE_ACTION);
    _panel->runAction(slideOut);
}

void MessageBoxLayer::finishClosePopUpMessage() { removeFromParentAndCleanup(true); }
