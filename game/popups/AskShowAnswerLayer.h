#pragma once

#include "engine/scene/Layer.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"

class AskShowAnswerDelegate;

namespace engine {
class ProgressTimer;
}

// The save-life offer: a price in gems, optionally a free rewarded video, and a five-second bar.
// It reports exactly one answer to its delegate (a choice or the time-out) and then removes
// itself; the caller positions it and adds it to the scene.
class AskShowAnswerLayer : public engine::Layer {
public:
    static AskShowAnswerLayer* create(AskShowAnswerDelegate* delegate, int gemCost, bool offerFreeVideo);
    using engine::Layer::init;
    bool init(AskShowAnswerDelegate* delegate, int gemCost, bool offerFreeVideo);

    void touchButtonEvent(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    void timeoutShowDialog();

    engine::Sprite* getPanel() const { return _panel; }
    engine::ui::Button* getGemButton() const { return _gemButton; }
    engine::ui::Button* getFreeVideoButton() const { return _freeVideoButton; }
    engine::ProgressTimer* getCountdownBar() const { return _countdownBar; }
    int getGemCost() const { return _gemCost; }
    std::string getDescription() const override { return "AskShowAnswerLayer"; }

    static constexpr float COUNTDOWN_SECONDS = 5.0f;

private:
    friend struct engine::RefFactory;
    void createGui(int gemCost, bool offerFreeVideo);
    void createCountdown();
    engine::ui::Button* createChoiceButton(const char* text, const char* iconFile, float iconScale, float y);
    void createTouchListener();
    // After an answer the dialog is gone; a second touch in the same frame must not answer again.
    void finish();

    AskShowAnswerDelegate* _delegate = nullptr;
    int _gemCost = 0;
    engine::LayerColor* _dimLayer = nullptr;
    engine::Sprite* _panel = nullptr;
    engine::ui::Button* _gemButton = nullptr;
    engine::ui::Button* _freeVideoButton = nullptr;
    engine::ProgressTimer* _countdownBar = nullptr;
    bool _answered = false;
};
