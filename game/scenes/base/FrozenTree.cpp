#include "game/scenes/base/FrozenTree.h"

#include "engine/core/RefVector.h"
#include "engine/core/Scheduler.h"
#include "engine/director/Director.h"
#include "engine/scene/Node.h"

namespace FrozenTree {
namespace {

bool isPaused(const engine::Node* node) {
    return engine::Director::getInstance()->getScheduler()->isTargetPaused(node);
}

// The node, then its children, from a copy: nothing may change the child list under the walk.
template <typename Visit>
void walk(engine::Node* node, const Visit& visit) {
    visit(node);
    const engine::RefVector<engine::Node> children(node->getChildren());
    for (engine::Node* child : children) walk(child, visit);
}

}  // namespace

void freeze(engine::Node* root) {
    if (!root) return;
    walk(root, [](engine::Node* node) {
        if (node->isRunning() && !isPaused(node)) node->pause();
    });
}

void thaw(engine::Node* root) {
    if (!root) return;
    walk(root, [](engine::Node* node) {
        if (node->isRunning() && isPaused(node)) node->resume();
    });
}

}  // namespace FrozenTree
