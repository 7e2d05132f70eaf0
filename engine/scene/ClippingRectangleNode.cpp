/*
 * Draws a node's subtree between a clip push and a pop, or plainly when clipping is off.
 */
#include "engine/scene/ClippingRectangleNode.h"

#include "engine/render/Renderer.h"

namespace engine {

ClippingRectangleNode* ClippingRectangleNode::create() {
    return createAutoreleased<ClippingRectangleNode>();
}

ClippingRectangleNode* ClippingRectangleNode::create(const Rect& clippingRegion) {
    ClippingRectangleNode* node = create();
    if (node) node->setClippingRegion(clippingRegion);
    return node;
}

void ClippingRectangleNode::visit(Renderer& renderer, const AffineTransform& parentToWorld) {
    if (!isVisible()) return;
    if (!_clippingEnabled) {
        Node::visit(renderer, parentToWorld);
        return;
    }
    // This product serves the clip alone: Node::visit applies the node's own transform itself, so
    // it must be given parentToWorld, or the transform would count twice.
    const AffineTransform nodeToWorld = getNodeToParentTransform().concat(parentToWorld);
    visitClipped(renderer, nodeToWorld.apply(_clippingRegion), [&] { Node::visit(renderer, parentToWorld); });
}

void visitClipped(Renderer& renderer, const Rect& worldRect, const std::function<void()>& visitSubtree) {
    // The callback must leave its own pushes and pops balanced, so that popClip takes off this
    // rectangle.
    renderer.pushClip(worldRect);
    visitSubtree();
    renderer.popClip();
}

}  // namespace engine
