/*
 * Shows a modal panel that asks for the player's name. The OK button and the field's submit both
 * end in submit(), which hands over the text and leaves the dialog open, so that the owner can
 * answer through tell() or end it with close(). Cancelling closes the dialog first and then
 * informs the owner.
 */
#include "desktop/host/SignInDialog.h"

#include <algorithm>

#include "desktop/host/Overlay.h"
#include "desktop/host/PlayerName.h"
#include "engine/label/Label.h"
#include "engine/ui/TextField.h"
#include "game/app/PanelArt.h"
#include "game/scenes/base/LabelFit.h"

namespace desktop {
namespace {

// Rows are measured down from the lower edge of the title band, 230 - 48 = 182: the prompt sits at
// 164, the field at 126 and the message at 90, above buttons that reach from 24 to 58.
constexpr float kWidth = 280, kHeight = 230, kBand = 48, kSide = 24;
constexpr float kScreenMargin = 10;
const engine::Color3B kPromptColour{163, 50, 22};
const engine::Color3B kMessageColour{190, 60, 40};
const engine::Color4B kOkFill{0, 153, 51, 255};
const engine::Color4B kCancelFill{120, 90, 60, 255};
const engine::Color4B kPlainPanel{70, 50, 35, 240};

}  // namespace

SignInDialog* SignInDialog::create(Submit onSubmit, std::function<void()> onCancel) {
    return engine::createAutoreleased<SignInDialog>(std::move(onSubmit), std::move(onCancel));
}

bool SignInDialog::init(Submit onSubmit, std::function<void()> onCancel) {
    if (!Layer::init()) return false;
    setName(kName);
    _onSubmit = std::move(onSubmit);
    _onCancel = std::move(onCancel);
    // Taps beside the panel do nothing: a name half typed is not thrown away by a slip.
    engine::LayerColor* shade = overlay::createModalShade({0, 0, 0, 170}, {});
    if (!shade) return false;
    addChild(shade);

    engine::Node* panel = engine::Node::create();
    panel->setContentSize({kWidth, kHeight});
    panel->setAnchorPoint({0.5f, 0.5f});
    // The panel is a child of the shade, so the shade's own position is taken off to land on the
    // visible centre.
    panel->setPosition(overlay::visibleCentre() - shade->getPosition());
    const engine::Size screen = overlay::visibleSize();
    // Shrinks to fit but does not enlarge: a visible area of 320 by 200 gives min(1, 310/280,
    // 190/230), about 0.83.
    panel->setScale(
        std::min({1.0f, (screen.width - kScreenMargin) / kWidth, (screen.height - kScreenMargin) / kHeight}));
    engine::Node* art = PanelArt::createStretchedPanel(PanelArt::LIGHT_PANEL, PanelArt::LIGHT_PANEL_BORDER,
                                                       {kWidth, kHeight});
    // Without the artwork a plain coloured panel stands in, and the dialog still works.
    if (!art) art = engine::LayerColor::create(kPlainPanel, kWidth, kHeight);
    if (art) panel->addChild(art, -1);
    shade->addChild(panel);

    const float middle = kWidth / 2;
    if (auto* title = overlay::createLabel("LOG IN", 22, {middle, kHeight - kBand * 0.55f},
                                           engine::Color3B::WHITE, overlay::kTitleFont))
        panel->addChild(title);
    if (auto* prompt = overlay::createLabel("Your name on the boards", 16, {middle, kHeight - kBand - 18},
                                            kPromptColour)) {
        shrinkToWidth(prompt, kWidth - 2 * kSide);
        panel->addChild(prompt);
    }
    _field = engine::ui::TextField::create({kWidth - 2 * kSide, 30}, overlay::kFont, 17);
    // The field is required, because submit() and focus() use it unchecked; labels and buttons may
    // be missing.
    if (!_field) return false;
    _field->setPosition({middle, kHeight - kBand - 56});
    _field->setMaxLength(player_name::kMaxLength);
    // Length and characters are limited while typing, but a name that is too short still reaches
    // the submit callback, which has to judge it.
    _field->setFilter(player_name::isAllowedCharacter);
    _field->setPlaceholder("3 to 16 letters or digits");
    _field->setOnSubmit([this](const std::string&) { submit(); });
    _field->setOnCancel([this] { cancel(); });
    panel->addChild(_field);
    _messageLabel = overlay::createLabel("", 14, {middle, kHeight - kBand - 92}, kMessageColour);
    if (_messageLabel) panel->addChild(_messageLabel);

    const engine::Size button{100, 34};
    if (auto* ok = overlay::createTextButton("OK", button, kOkFill, [this] { submit(); })) {
        ok->setPosition({middle + 8, 24});
        panel->addChild(ok);
    }
    if (auto* no = overlay::createTextButton("Cancel", button, kCancelFill, [this] { cancel(); })) {
        // Both buttons are 100 wide: Cancel spans 32 to 132 and OK 148 to 248, which leaves 32 at
        // each side of the panel.
        no->setPosition({middle - 8 - button.width, 24});
        panel->addChild(no);
    }
    _field->focus();
    return true;
}

void SignInDialog::tell(const std::string& message) {
    _message = message;
    if (!_messageLabel) return;
    _messageLabel->setString(message);
    // Back to full size first, or a short message would keep the reduced scale of a long one
    // before it.
    _messageLabel->setScale(1);
    shrinkToWidth(_messageLabel, kWidth - 2 * kSide);
}

void SignInDialog::submit() {
    if (_onSubmit) _onSubmit(_field->getText());
}

void SignInDialog::close() {
    // Closed from inside one of its own callbacks: it lives on until the frame ends.
    retain();
    // Balances the retain: the extra reference is dropped when the autorelease pool is drained, so
    // removeFromParent() cannot destroy the dialog while its code is running.
    autorelease();
    removeFromParent();
}

void SignInDialog::cancel() {
    // _onCancel is still readable after close() because of that delayed release.
    close();
    if (_onCancel) _onCancel();
}

}  // namespace desktop
