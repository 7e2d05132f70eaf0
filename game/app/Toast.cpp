/*
 * Shows a short message on a layer and calls back after two seconds. The label carries everything:
 * the backdrop is its child and the timer is an action on it, so moving or removing the label
 * takes both along. The backdrop is sized from the measured text, so the label has to be created
 * first.
 */
#include "engine/action/Actions.h"
#include "engine/label/Label.h"
#include "engine/scene/DrawNode.h"
#include "game/app/GameUtils.h"
#include "game/app/PanelArt.h"

namespace GameUtils {
namespace {

constexpr float kToastFontSize = 14;
// Wide enough that the text stands on the panel's face, inside its frame.
constexpr float kToastMargin = 14;
constexpr float kToastSeconds = 2.0f;
constexpr int kToastZOrder = 6;
const engine::Color4F kToastBackdrop{0, 0, 0, 0.703125f};

}  // namespace

engine::Label* showToasMessage(engine::Node* layer, const std::function<void(engine::Node*)>& onEnd,
                               const char* text, const engine::Vec2& point) {
    if (layer == nullptr) return nullptr;
    engine::Label* label =
        engine::Label::createWithTTF(text ? text : "", PanelArt::TEXT_FONT, kToastFontSize);
    if (label == nullptr) return nullptr;

    const engine::Size textSize = label->getBoundingBox().size;
    // The margin counts on both sides: a text of 100 by 16 gets a box of 128 by 44, which is then
    // shifted by -14 on both axes to centre the text.
    const engine::Size boxSize{textSize.width + 2 * kToastMargin, textSize.height + 2 * kToastMargin};
    engine::Node* backdrop =
        PanelArt::createStretchedPanel(PanelArt::DARK_PANEL, PanelArt::DARK_PANEL_BORDER, boxSize);
    // Without the picture a plain shade still keeps the text readable.
    if (backdrop == nullptr) backdrop = createRoundedRectMaskNode(boxSize, 5.0f, 10.0f, 10, kToastBackdrop);
    if (backdrop != nullptr) {
        backdrop->setPosition(-kToastMargin, -kToastMargin);
        // The negative order draws the backdrop behind the label's own text.
        label->addChild(backdrop, -1);
    }

    label->setPosition(point);
    layer->addChild(label, kToastZOrder);
    // Calling an empty std::function would throw, so a callback that does nothing stands in for
    // it.
    auto end = onEnd ? onEnd : [](engine::Node*) {};
    // The sequence does not remove the label; it stays on the layer until onEnd, which receives
    // it, or other code takes it off.
    label->runAction(
        engine::Sequence::create(engine::DelayTime::create(kToastSeconds), engine::CallFuncN::create(end)));
    return label;
}

}  // namespace GameUtils
