/*
 * Sets up window-sized layers and coloured layers drawn as one untextured rectangle. A coloured
 * layer keeps its colour in the node's own colour and opacity, so parents that cascade theirs tint
 * and fade it too.
 */
#include "engine/scene/Layer.h"

#include "engine/director/Director.h"
#include "engine/render/Quad.h"
#include "engine/render/Renderer.h"

namespace engine {

Layer* Layer::create() { return createAutoreleased<Layer>(); }

bool Layer::init() {
    // The position then places the lower-left corner, while scale and rotation still work about
    // the middle.
    setIgnoreAnchorPointForPosition(true);
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    setContentSize(Director::getInstance()->getWinSize());
    return true;
}

LayerColor* LayerColor::create(const Color4B& color) {
    // initWithColor is overloaded, and the cast picks the version whose address is passed.
    return createAutoreleasedWith<LayerColor>(
        static_cast<bool (LayerColor::*)(const Color4B&)>(&LayerColor::initWithColor), color);
}

LayerColor* LayerColor::create(const Color4B& color, float width, float height) {
    return createAutoreleasedWith<LayerColor>(
        static_cast<bool (LayerColor::*)(const Color4B&, float, float)>(&LayerColor::initWithColor), color, width,
        height);
}

bool LayerColor::initWithColor(const Color4B& color) {
    const Size size = Director::getInstance()->getWinSize();
    return initWithColor(color, size.width, size.height);
}

bool LayerColor::initWithColor(const Color4B& color, float width, float height) {
    // The qualified call matters: a virtual init() would reach LayerColor's override, which calls
    // initWithColor again without end. The window size it sets is replaced on the next line.
    Layer::init();
    setContentSize({width, height});
    setColor({color.r, color.g, color.b});
    setOpacity(color.a);
    return true;
}

void LayerColor::draw(Renderer& renderer, const AffineTransform& nodeToWorld) {
    if (getDisplayedOpacity() == 0) return;
    const Size& size = getContentSize();
    renderer.addTriangles(
        makeQuad(nullptr, nodeToWorld, Rect{0, 0, size.width, size.height}, {}, Color4B{getDisplayedColor(), getDisplayedOpacity()}));
}

}  // namespace engine
