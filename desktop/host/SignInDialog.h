#pragma once

#include <functional>
#include <string>

#include "engine/scene/Layer.h"

namespace engine {
class Label;
namespace ui {
class TextField;
}
}  // namespace engine

namespace desktop {

// The Log In dialog over the running scene: asks for the player's name (typed; only the
// characters a name may have), with a line for what went wrong and OK / Cancel. Modal; Enter is
// OK and Escape is Cancel. What a name does is the caller's: the dialog only asks.
class SignInDialog : public engine::Layer {
public:
    static constexpr const char* kName = "DesktopSignIn";
    using Submit = std::function<void(const std::string& name)>;

    static SignInDialog* create(Submit onSubmit, std::function<void()> onCancel);
    using engine::Layer::init;
    bool init(Submit onSubmit, std::function<void()> onCancel);
    std::string getDescription() const override { return "SignInDialog"; }

    // The line under the field: why the name was not taken, or what is happening.
    void tell(const std::string& message);
    const std::string& message() const { return _message; }
    engine::ui::TextField* field() const { return _field; }
    void submit();
    void cancel();
    void close();

private:
    Submit _onSubmit;
    std::function<void()> _onCancel;
    engine::ui::TextField* _field = nullptr;
    engine::Label* _messageLabel = nullptr;
    std::string _message;
};

}  // namespace desktop
