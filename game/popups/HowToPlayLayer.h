#pragma once

#include <cstddef>
#include <functional>
#include <vector>

#include "engine/scene/Layer.h"
#include "engine/ui/Widget.h"
#include "game/app/GameEnums.h"
#include "game/popups/HowToPlayCards.h"

namespace engine {
class Event;
class Label;
class Node;
class Sprite;
class Touch;
namespace ui {
class Button;
}
}  // namespace engine

// A mode's short guide: a few illustrated cards on the game's panel, over whatever scene shows
// it. A tap anywhere turns to the next card, the tap on the last one closes the guide, and the
// small close button closes it at once. It takes every touch while it is up. Whoever shows it
// learns of the close through `onClosed`, called once, after the guide has left its parent.
class HowToPlayLayer : public engine::Layer {
public:
    // The close button is a direct child of the layer under this tag, so that a key (Escape) can
    // find and press it.
    static constexpr int TAG_CLOSE_BUTTON = 3100;
    // Over the play field's pop-ups and the save-life dialog.
    static constexpr int Z_ORDER = 1000;

    static HowToPlayLayer* create(GAME_MODE mode, std::function<void()> onClosed);
    // A guide of the mode added to `parent` (a scene, so that it covers the visible screen).
    static HowToPlayLayer* showOver(engine::Node* parent, GAME_MODE mode, std::function<void()> onClosed);
    using engine::Layer::init;
    virtual bool init(GAME_MODE mode, std::function<void()> onClosed);
    std::string getDescription() const override { return "HowToPlayLayer"; }

    // The next card; past the last one the guide closes.
    void showNextCard();
    void close();

    // Read access for tests.
    size_t getCardIndex() const { return _cardIndex; }
    size_t getCardCount() const { return _cards->size(); }
    engine::Sprite* getPanel() const { return _panel; }
    engine::Sprite* getPicture() const { return _picture; }
    engine::Label* getTitle() const { return _title; }
    engine::Label* getProgress() const { return _progress; }
    engine::ui::Button* getCloseButton() const { return _closeButton; }

protected:
    friend struct engine::RefFactory;
    HowToPlayLayer() = default;

private:
    void createGUI();
    void addCloseButton();
    void createTouchListener();
    void showCard(size_t index);
    void closeButtonEvent(engine::Ref* sender, engine::ui::Widget::TouchEventType type);

    const std::vector<HowToPlayCard>* _cards = nullptr;
    size_t _cardIndex = 0;
    std::function<void()> _onClosed;
    bool _isClosed = false;
    engine::Sprite* _panel = nullptr;
    engine::Node* _card = nullptr;  // what changes from card to card, on the panel
    engine::Sprite* _picture = nullptr;
    engine::Label* _title = nullptr;
    engine::Label* _progress = nullptr;
    engine::ui::Button* _closeButton = nullptr;
};
