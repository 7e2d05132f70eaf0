/*
 * Builds the nodes and touch handling that the host's screens are made of. A shade, button or
 * label comes back without a parent; the caller adds it to a node or hands it to
 * addToRunningScene(). Shade and button each register a listener bound to their own node, which
 * claims a touch at its start and runs the callback at its end. The create functions can give
 * nullptr, so callers check before use.
 */
#include "desktop/host/Overlay.h"

#include "engine/director/Director.h"
#include "engine/event/EventDispatcher.h"
#include "engine/event/EventListener.h"
#include "engine/event/Touch.h"
#include "engine/label/Label.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"

namespace desktop::overlay {

// The visible area need not start at (0, 0): with origin (0, 40) and size 480 x 800 the centre is
// (240, 440).
engine::Vec2 visibleCentre() {
    engine::Director* director = engine::Director::getInstance();
    const engine::Size size = director->getVisibleSize();
    const engine::Vec2 origin = director->getVisibleOrigin();
    return {origin.x + size.width * 0.5f, origin.y + size.height * 0.5f};
}

engine::Size visibleSize() {
    return engine::Director::getInstance()->getVisibleSize();
}

bool addToRunningScene(engine::Node* node, int zOrder) {
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    if (!scene || !node) return false;
    scene->addChild(node, zOrder);
    return true;
}

engine::LayerColor* createModalShade(const engine::Color4B& color, std::function<void()> onTap) {
    engine::Director* director = engine::Director::getInstance();
    const engine::Size size = director->getVisibleSize();
    engine::LayerColor* shade = engine::LayerColor::create(color, size.width, size.height);
    if (!shade) return nullptr;
    // Children of the shade count from this corner, so a position from visibleCentre() needs the
    // shade's position subtracted first.
    shade->setPosition(director->getVisibleOrigin());

    auto* listener = engine::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    // Returning true claims the touch wherever it lands; without that, swallowing would not apply
    // and onTouchEnded would not follow.
    listener->onTouchBegan = [](engine::Touch*, engine::Event*) { return true; };
    listener->onTouchEnded = [onTap = std::move(onTap)](engine::Touch*, engine::Event*) {
        if (onTap) onTap();
    };
    director->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, shade);
    return shade;
}

engine::LayerColor* createTextButton(const std::string& title, const engine::Size& size,
                                     const engine::Color4B& fill, std::function<void()> onTap) {
    engine::LayerColor* box = engine::LayerColor::create(fill, size.width, size.height);
    if (!box) return nullptr;
    box->setName(title);
    if (engine::Label* label = createLabel(title, 16, {size.width / 2, size.height / 2}))
        box->addChild(label);
    auto* listener = engine::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    // The touch is converted to the box's own coordinates, so the bounds test holds wherever the
    // box is placed. A touch outside, or on a hidden box, is not claimed and stays free for other
    // listeners.
    listener->onTouchBegan = [box](engine::Touch* touch, engine::Event*) {
        const engine::Vec2 local = box->convertToNodeSpace(touch->getLocation());
        const engine::Size& area = box->getContentSize();
        return box->isVisible() && local.x >= 0 && local.y >= 0 && local.x <= area.width &&
               local.y <= area.height;
    };
    listener->onTouchEnded = [onTap = std::move(onTap)](engine::Touch*, engine::Event*) {
        if (onTap) onTap();
    };
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener,
                                                                                                  box);
    return box;
}

engine::Label* createLabel(const std::string& text, float size, const engine::Vec2& position,
                           const engine::Color3B& color, const char* font) {
    engine::Label* label = engine::Label::createWithTTF(text, font, size);
    if (!label) return nullptr;
    label->setAnchorPoint({0.5f, 0.5f});
    label->setPosition(position);
    label->setColor(color);
    return label;
}

}  // namespace desktop::overlay
