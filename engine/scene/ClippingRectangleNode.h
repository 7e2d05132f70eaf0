#pragma once

#include "engine/scene/Node.h"

namespace engine {

// Draws its children only inside a rectangle given in its own units. The clip follows the
// node's transform as an axis-aligned world box (a rotated node clips to the box around it).
class ClippingRectangleNode : public Node {
public:
    static ClippingRectangleNode* create();
    static ClippingRectangleNode* create(const Rect& clippingRegion);

    void setClippingRegion(const Rect& region) { _clippingRegion = region; }
    const Rect& getClippingRegion() const { return _clippingRegion; }
    void setClippingEnabled(bool enabled) { _clippingEnabled = enabled; }
    bool isClippingEnabled() const { return _clippingEnabled; }

    std::string getDescription() const override { return "ClippingRectangleNode"; }
    void visit(Renderer& renderer, const AffineTransform& parentToWorld) override;

    ClippingRectangleNode() = default;

private:
    Rect _clippingRegion;
    bool _clippingEnabled = true;
};

// Wraps a subtree's drawing in a clip to `worldRect`.
void visitClipped(Renderer& renderer, const Rect& worldRect, const std::function<void()>& visitSubtree);

}  // namespace engine
