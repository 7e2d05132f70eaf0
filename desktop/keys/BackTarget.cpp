#include "desktop/keys/BackTarget.h"

#include <algorithm>
#include <vector>

#include "desktop/host/LeaderboardOverlay.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "game/playfield/PlayFieldLayer.h"
#include "game/popups/HowToPlayLayer.h"
#include "game/popups/MessageBoxLayer.h"
#include "game/scenes/base/GameBaseLayer.h"
#include "game/scenes/menu/ChooseGameModeLayer.h"
#include "game/scenes/result/ResultSceneBase.h"
#include "game/scenes/settings/GameSettingScene.h"

namespace desktop {
namespace {

engine::Node* shownOrNull(engine::Node* node) {
    return node && node->isVisible() ? node : nullptr;
}

// The pop-ups that take every touch while they are up, each with the way out it has; `known`
// is false when the node is no such pop-up.
engine::Node* popupWayOut(engine::Node& node, bool& known) {
    known = true;
    // The local leaderboard closes at a tap anywhere on it.
    if (auto* board = dynamic_cast<LeaderboardOverlay*>(&node)) return board;
    if (auto* guide = dynamic_cast<HowToPlayLayer*>(&node)) return shownOrNull(guide->getCloseButton());
    if (auto* box = dynamic_cast<MessageBoxLayer*>(&node))
        return shownOrNull(box->getNoButton() ? box->getNoButton() : box->getOkButton());
    if (auto* choice = dynamic_cast<ChooseGameModeLayer*>(&node)) return shownOrNull(choice->getMenuButton());
    // The save-life offer and the busy indicator end by themselves; back must not pick for the player.
    const std::string name = node.getDescription();
    if (name == "AskShowAnswerLayer" || name == "LoadingIndicatorLayer") return nullptr;
    known = false;
    return nullptr;
}

// The top-most pop-up among the node's children: the one drawn last.
engine::Node* topPopupWayOut(engine::Node& parent, bool& found) {
    std::vector<engine::Node*> children = parent.getChildren().items();
    std::stable_sort(children.begin(), children.end(), [](const engine::Node* a, const engine::Node* b) {
        return a->getLocalZOrder() < b->getLocalZOrder();
    });
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        if (!(*it)->isVisible()) continue;
        engine::Node* wayOut = popupWayOut(**it, found);
        if (found) return wayOut;
    }
    return nullptr;
}

engine::Node* screenWayOut(engine::Node& layer) {
    if (auto* pause = dynamic_cast<GameSettingScene*>(&layer)) return shownOrNull(pause->getResumeButton());
    if (auto* field = dynamic_cast<PlayFieldLayer*>(&layer))
        return shownOrNull(field->getChildByTag(PlayFieldLayer::TAG_PAUSE_BUTTON));
    if (auto* results = dynamic_cast<ResultSceneBase*>(&layer)) return shownOrNull(results->getMenuButton());
    return nullptr;
}

}  // namespace

bool isHowToPlayShown(engine::Scene& scene) {
    for (engine::Node* child : scene.getChildren()) {
        if (dynamic_cast<HowToPlayLayer*>(child) && child->isVisible()) return true;
    }
    return false;
}

engine::Node* findBackTarget(engine::Scene& scene) {
    bool found = false;
    if (engine::Node* wayOut = topPopupWayOut(scene, found); found) return wayOut;
    for (engine::Node* child : scene.getChildren()) {
        if (dynamic_cast<GameBaseLayer*>(child) || dynamic_cast<GameSettingScene*>(child)) {
            if (engine::Node* wayOut = topPopupWayOut(*child, found); found) return wayOut;
            return screenWayOut(*child);
        }
    }
    return nullptr;
}

}  // namespace desktop
