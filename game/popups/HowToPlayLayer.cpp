/*
 * Shows a mode's guide as cards on one panel and turns them by touch. init keeps the card list and
 * the call-back, builds the shade, panel and close button, registers the touch listener and shows
 * card 0. An ended touch goes to showNextCard, which has showCard refill `_card` or, on the last
 * card, calls close; the close button goes to close directly. `_isClosed` is shared by these
 * paths, so a touch that arrives after closing turns no card and the call-back cannot run twice.
 */
#include "game/popups/HowToPlayLayer.h"

#include "engine/core/RefPtr.h"
#include "engine/director/Director.h"
#include "engine/event/EventDispatcher.h"
#include "engine/event/EventListener.h"
#include "engine/label/Label.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"
#include "game/app/GameManager.h"
#include "game/app/GameUtils.h"
#include "game/app/GlobalConstant.h"
#include "game/app/TextUtils.h"
#include "game/popups/PopupSupport.h"
#include "game/scenes/base/LabelFit.h"
#include "game/scenes/base/PictureOrBlank.h"

using TouchEventType = engine::ui::Widget::TouchEventType;

namespace {

constexpr engine::Color4B SHADE{0, 0, 0, 180};
constexpr engine::Color3B TEXT_COLOR{24, 89, 24};
constexpr engine::Color3B PROGRESS_COLOR{163, 50, 22};

engine::Label* addLabel(engine::Node* parent, const std::string& text, float size, const engine::Vec2& at) {
    engine::Label* label = engine::Label::createWithTTF(text, GameManager::FILE_FONT_NAME, size);
    label->setPosition(at);
    parent->addChild(label);
    return label;
}

}  // namespace

HowToPlayLayer* HowToPlayLayer::create(GAME_MODE mode, std::function<void()> onClosed) {
    return engine::createAutoreleased<HowToPlayLayer>(mode, std::move(onClosed));
}

// With a null parent nothing is created and `onClosed` is dropped without being called.
HowToPlayLayer* HowToPlayLayer::showOver(engine::Node* parent, GAME_MODE mode,
                                         std::function<void()> onClosed) {
    if (!parent) return nullptr;
    HowToPlayLayer* guide = create(mode, std::move(onClosed));
    if (guide) parent->addChild(guide, Z_ORDER);
    return guide;
}

bool HowToPlayLayer::init(GAME_MODE mode, std::function<void()> onClosed) {
    if (!Layer::init()) return false;
    // Only the address is kept, so the list behind howToPlayCards must outlive the layer.
    _cards = &howToPlayCards(mode);
    _onClosed = std::move(onClosed);
    // The order matters: showCard measures `_panel` and fills `_card`, and both exist only after
    // createGUI.
    createGUI();
    createTouchListener();
    showCard(0);
    return true;
}

void HowToPlayLayer::createGUI() {
    engine::Director* director = engine::Director::getInstance();
    const engine::Size visible = director->getVisibleSize();
    engine::LayerColor* shade = engine::LayerColor::create(SHADE, visible.width, visible.height);
    shade->setPosition(director->getVisibleOrigin());
    addChild(shade, -1);

    _panel = pictureOrBlank("background_options.png");
    _panel->setPosition(PopupSupport::visibleCentre());
    addChild(_panel);
    _card = engine::Node::create();
    // As a child of the panel, `_card` shares its scale, so card positions are fractions of the
    // unscaled panel size.
    _panel->addChild(_card);
    // The scale has to be set before addCloseButton, which converts a point of the panel to world
    // space and would otherwise get the unscaled place.
    _panel->setScale(GlobalConstant::ABSOLUTE_CONTENT_SCALE);
    addCloseButton();
}

// At the right end of the panel's title band, outside the panel so that its tag is the layer's.
void HowToPlayLayer::addCloseButton() {
    const engine::Size panel = _panel->getContentSize();
    _closeButton = engine::ui::Button::create("btn_guide_close.png");
    _closeButton->setScale(GlobalConstant::ABSOLUTE_CONTENT_SCALE);
    // A panel of 400 by 300 gives the local point (360, 282). The converted point serves as a
    // position in the layer, which fits while the layer itself sits unscaled at the world origin.
    _closeButton->setPosition(_panel->convertToWorldSpace({panel.width * 0.9f, panel.height * 0.94f}));
    _closeButton->addTouchEventListener(
        [this](engine::Ref* sender, TouchEventType type) { closeButtonEvent(sender, type); });
    addChild(_closeButton, 1, TAG_CLOSE_BUTTON);
}

// Every touch is the guide's; one that ends turns the card (the close button takes its own).
void HowToPlayLayer::createTouchListener() {
    auto* listener = engine::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    // Returning true claims the touch; without that onTouchEnded would not be called for it.
    listener->onTouchBegan = [](engine::Touch*, engine::Event*) { return true; };
    listener->onTouchEnded = [this](engine::Touch*, engine::Event*) { showNextCard(); };
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener,
                                                                                                  this);
}

// Rebuilds the card from nothing. An index past the end, such as 0 for an empty list, leaves the
// panel blank, and the next tap then closes the guide.
void HowToPlayLayer::showCard(size_t index) {
    _cardIndex = index;
    _card->removeAllChildrenWithCleanup(true);
    // The removed children were what these pointers referred to, so they are cleared before the
    // early return below can leave them dangling.
    _picture = nullptr;
    _title = _progress = nullptr;
    if (index >= _cards->size()) return;
    const HowToPlayCard& card = (*_cards)[index];
    const engine::Size panel = _panel->getContentSize();

    _title = addLabel(_card, card.title, 22, {panel.width * 0.5f, panel.height * 0.94f});
    // Centred at 0.5, a width of 0.7 runs from 0.15 to 0.85 of the panel, while the button's
    // centre is at 0.9.
    shrinkToWidth(_title, panel.width * 0.7f);  // clear of the close button

    _picture = pictureOrBlank(card.picture);
    _picture->setPosition(panel.width * 0.5f, panel.height * 0.62f);
    _card->addChild(_picture);

    // The fixed box wraps the text. It is centred at 0.28 with a height of 0.26, so it covers 0.15
    // to 0.41 of the panel, above the progress row at 0.085.
    engine::Label* text = engine::Label::createWithTTF(
        card.text, GameManager::FILE_FONT_NAME, 14, {panel.width * 0.84f, panel.height * 0.26f},
        engine::TextHAlignment::CENTER, engine::TextVAlignment::CENTER);
    text->setColor(TEXT_COLOR);
    text->setPosition(panel.width * 0.5f, panel.height * 0.28f);
    _card->addChild(text);

    // The index counts from 0: of five cards, index 4 is the last and shows "5/5".
    const bool last = index + 1 == _cards->size();
    _progress = addLabel(_card, format("%zu/%zu", index + 1, _cards->size()), 16,
                         {panel.width * 0.14f, panel.height * 0.085f});
    _progress->setColor(PROGRESS_COLOR);
    engine::Label* hint = addLabel(_card, last ? "TAP TO CLOSE" : "TAP TO GO ON", 14,
                                   {panel.width * 0.86f, panel.height * 0.085f});
    // The anchor makes 0.86 the right edge of the hint, so a longer text grows to the left.
    hint->setAnchorPoint({1, 0.5f});
    hint->setColor(TEXT_COLOR);
}

void HowToPlayLayer::showNextCard() {
    if (_isClosed) return;
    GameUtils::playSoundEffect(SE_INCHYPOP);
    // Adding 1 to the index, not taking 1 from the size, keeps an empty list from wrapping the
    // unsigned count. With three cards, index 2 gives 3 >= 3 and closes.
    if (_cardIndex + 1 >= _cards->size()) {
        close();
        return;
    }
    showCard(_cardIndex + 1);
}

void HowToPlayLayer::closeButtonEvent(engine::Ref*, TouchEventType type) {
    if (type != TouchEventType::ENDED) return;
    GameUtils::playSoundEffect(SE_INCHYPOP);
    close();
}

void HowToPlayLayer::close() {
    if (_isClosed) return;
    // Set before the call-back runs, so a call-back that calls close again returns at once.
    _isClosed = true;
    // The call-back may drop the last other reference to this layer.
    const engine::RefPtr<HowToPlayLayer> keep(this);
    // Moved to a local, the call-back and what it captures last until this method ends, whatever
    // happens to the layer's members.
    const std::function<void()> onClosed = std::move(_onClosed);
    removeFromParentAndCleanup(true);
    if (onClosed) onClosed();
}
