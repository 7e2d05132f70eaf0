#pragma once

#include "engine/core/RefPtr.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"

namespace engine {
class Action;
}

// A modal panel with a title, a message and "OK" (and "NO" when a cancel action is given). A
// button runs its action on the layer that shows the box, then the box removes itself.
class MessageBoxLayer : public engine::Layer {
public:
    static MessageBoxLayer* create(const char* title, const char* message, engine::Node* node, engine::Action* okAction,
                                   const char* okTitle, engine::Action* cancelAction, const char* cancelTitle);
    using engine::Layer::init;
    bool init(const char* title, const char* message, engine::Node* node, engine::Action* okAction,
              const char* okTitle, engine::Action* cancelAction, const char* cancelTitle);

    void touchButtonEvent(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    // Slides the panel out, then removes the box.
    void closePopUpMessage();

    engine::Sprite* getPanel() const { return _panel; }
    engine::ui::Button* getOkButton() const { return _okButton; }
    engine::ui::Button* getNoButton() const { return _noButton; }
    std::string getDescription() const override { return "MessageBoxLayer"; }

    static constexpr int TAG_OPEN_ACTION = 104;
    static constexpr int TAG_CLOSE_ACTION = 105;

private:
    void createGui(const char* title, const char* message, const char* okTitle, const char* cancelTitle);
    void startOpeningAnimation();
    void createTouchListener();
    void finishClosePopUpMessage();

    engine::RefPtr<engine::Action> _cancelAction;
    engine::RefPtr<engine::Action> _okAction;
    engine::Sprite* _panel = nullptr;
    engine::Node* _node = nullptr;
    engine::ui::Button* _okButton = nullptr;
    engine::ui::Button* _noButton = nullptr;
};
