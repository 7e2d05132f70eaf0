/*
 * Draws a container's optional flat background and, with clipping on, confines what the subtree
 * draws to the container's box. The same box goes out through getChildClipRectInWorld.
 */
#include "engine/ui/Layout.h"

#include "engine/render/Quad.h"
#include "engine/render/Renderer.h"
#include "engine/scene/ClippingRectangleNode.h"

namespace engine::ui {

Layout* Layout::create() {
    return createAutoreleased<Layout>();
}

bool Layout::init() {
    if (!Widget::init()) return false;
    setAnchorPoint(Vec2::ANCHOR_BOTTOM_LEFT);
    return true;
}

std::optional<Rect> Layout::getChildClipRectInWorld() const {
    if (!_clippingEnabled) return std::nullopt;
    return getWorldBox();
}

void Layout::visit(Renderer& renderer, const AffineTransform& parentToWorld) {
    if (!_clippingEnabled || !isVisible()) {
        Widget::visit(renderer, parentToWorld);
        return;
    }
    const Size& size = getContentSize();
    // The box is taken through the parentToWorld handed down by this traversal, so clip and
    // content use the same transform.
    const Rect worldBox =
        getNodeToParentTransform().concat(parentToWorld).apply(Rect{0, 0, size.width, size.height});
    visitClipped(renderer, worldBox, [&] { Widget::visit(renderer, parentToWorld); });
}

void Layout::draw(Renderer& renderer, const AffineTransform& nodeToWorld) {
    if (_backgroundType != BackGroundColorType::SOLID) return;
    // The two opacities multiply: 100 with a displayed 51 gives 100 * 51 / 255 = 20. A result of 0
    // adds no triangles.
    const auto alpha = static_cast<uint8_t>(_backgroundOpacity * getDisplayedOpacity() / 255);
    if (alpha == 0) return;
    const Size& size = getContentSize();
    renderer.addTriangles(makeQuad(nullptr, nodeToWorld, Rect{0, 0, size.width, size.height}, {},
                                   Color4B{_backgroundColor, alpha}));
}

}  // namespace engine::ui
