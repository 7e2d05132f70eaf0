#pragma once

#include <functional>
#include <string>

#include "engine/core/Color.h"
#include "engine/event/TextInput.h"
#include "engine/scene/Node.h"

namespace engine {
class Label;
class LayerColor;
}  // namespace engine

namespace engine::ui {

// One line of typed text in a box: takes the keyboard when tapped (or focus()), keeps at most
// `maxLength` characters (code points) that pass the filter, and shows a caret while focused.
// Enter submits, Escape cancels. Leaving the scene gives the keyboard back.
class TextField : public Node, public TextInput::Receiver {
public:
    static TextField* create(const Size& size, const std::string& font, float fontSize);
    using Node::init;
    bool init(const Size& size, const std::string& font, float fontSize);
    ~TextField() override;
    std::string getDescription() const override { return "TextField"; }

    void setText(const std::string& utf8);
    const std::string& getText() const { return _text; }
    void setPlaceholder(const std::string& text);
    void setMaxLength(size_t codePoints) { _maxLength = codePoints; }
    // Decides which characters may be typed; empty accepts every printable one.
    void setFilter(std::function<bool(char32_t)> accepts) { _accepts = std::move(accepts); }
    void setTextColor(const Color3B& color);
    void setOnSubmit(std::function<void(const std::string&)> onSubmit) { _onSubmit = std::move(onSubmit); }
    void setOnCancel(std::function<void()> onCancel) { _onCancel = std::move(onCancel); }

    void focus();
    void blur();
    bool isFocused() const { return TextInput::shared().focused() == this; }

    void insertText(const std::string& utf8) override;
    void pressEditKey(TextInput::EditKey key) override;
    void onExit() override;

    // The text as shown (with the caret or the placeholder), for tests and dumps.
    std::string shownText() const;

private:
    void refresh();
    void listenForTaps();

    std::string _text;
    std::string _placeholder;
    size_t _maxLength = 64;
    std::function<bool(char32_t)> _accepts;
    std::function<void(const std::string&)> _onSubmit;
    std::function<void()> _onCancel;
    Label* _label = nullptr;
    Color3B _textColor = Color3B::BLACK;
};

}  // namespace engine::ui
