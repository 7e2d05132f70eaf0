/*
 * Tests whether a point falls on a node by its bounding box, optionally enlarged, and finds the
 * first hit in a list. The point must be in the same coordinates as that box.
 */
#include "engine/scene/Node.h"
#include "game/app/GameUtils.h"

namespace GameUtils {

bool isTouchOnMe(const engine::Vec2& point, const engine::Node* node, bool mustBeVisible, float scaleX,
                 float scaleY) {
    if (node == nullptr) return false;
    if (mustBeVisible && !node->isVisible()) return false;
    engine::Rect box = node->getBoundingBox();
    // Grows the box about its centre: a width of 40 at scale 1.5 gains 20, and the left edge moves
    // 10 to the left.
    if (scaleX != 1.0f || scaleY != 1.0f) {
        const float growX = (scaleX - 1.0f) * box.size.width;
        const float growY = (scaleY - 1.0f) * box.size.height;
        box.origin.x -= growX * 0.5f;
        box.origin.y -= growY * 0.5f;
        box.size.width += growX;
        box.size.height += growY;
    }
    return box.containsPoint(point);
}

engine::Node* getTouchNode(const std::vector<engine::Node*>& nodes, const engine::Vec2& point) {
    for (engine::Node* node : nodes) {
        // List order decides between overlapping nodes. Hidden nodes count too, and null entries
        // are passed over.
        if (isTouchOnMe(point, node, false, 1.0f, 1.0f)) return node;
    }
    return nullptr;
}

}  // namespace GameUtils
