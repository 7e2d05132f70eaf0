#include "desktop/host/Toast.h"

#include "desktop/host/Overlay.h"
#include "engine/action/Actions.h"
#include "engine/director/Director.h"
#include "engine/label/Label.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "game/app/PanelArt.h"

namespace desktop {
namespace {

constexpr float kFontSize = 14;
constexpr float kMargin = 14;  // the text stands on the panel's face, inside its frame

}  // namespace

void showToast(const std::string& text, float seconds) {
    engine::Label* label = engine::Label::createWithTTF(text, overlay::kFont, kFontSize);
    if (!label) return;
    label->setName(kToastName);
    label->setAnchorPoint({0.5f, 0.5f});
    // A notice longer than the screen is wide wraps inside it, panel and all.
    label->setMaxLineWidth(overlay::visibleSize().width - 4 * kMargin);
    label->setHorizontalAlignment(engine::TextHAlignment::CENTER);
    const engine::Size textSize = label->getContentSize();
    const engine::Size boxSize{textSize.width + 2 * kMargin, textSize.height + 2 * kMargin};
    engine::Node* backdrop =
        PanelArt::createStretchedPanel(PanelArt::DARK_PANEL, PanelArt::DARK_PANEL_BORDER, boxSize);
    // Without the picture a plain shade still keeps the text readable.
    if (!backdrop) backdrop = engine::LayerColor::create({0, 0, 0, 180}, boxSize.width, boxSize.height);
    if (backdrop) {
        backdrop->setPosition(-kMargin, -kMargin);
        label->addChild(backdrop, -1);
    }
    const engine::Vec2 centre = overlay::visibleCentre();
    label->setPosition(centre.x, centre.y - overlay::visibleSize().height * 0.3f);
    // A new notice replaces the one still shown instead of piling on top of it.
    if (engine::Scene* scene = engine::Director::getInstance()->getRunningScene()) {
        if (engine::Node* shown = scene->getChildByName(kToastName)) shown->removeFromParent();
    }
    if (!overlay::addToRunningScene(label, overlay::kToastZOrder)) return;
    label->runAction(
        engine::Sequence::create(engine::DelayTime::create(seconds), engine::RemoveSelf::create()));
}

}  // namespace desktop
