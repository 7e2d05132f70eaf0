/*
 * Gives pop-ups their centre point and attaches a shade and a touch-claiming listener to the node
 * passed in.
 */
#include "game/popups/PopupSupport.h"

#include "engine/core/Log.h"
#include "engine/director/Director.h"
#include "engine/event/EventDispatcher.h"
#include "engine/event/EventListener.h"
#include "engine/scene/Layer.h"

namespace PopupSupport {

engine::Vec2 visibleCentre() {
    engine::Director* director = engine::Director::getInstance();
    const engine::Size size = director->getVisibleSize();
    const engine::Vec2 origin = director->getVisibleOrigin();
    // The origin counts too: origin (0, 40) and size 320 by 400 give (160, 240).
    return {origin.x + size.width * 0.5f, origin.y + size.height * 0.5f};
}

void addDimLayer(engine::Node* popup, float side, const engine::Vec2& position) {
    engine::LayerColor* dim = engine::LayerColor::create({0, 0, 0, 150}, side, side);
    dim->setAnchorPoint({0, 0});
    dim->setPosition(position);
    // A negative order draws the shade behind children added at the default order 0.
    popup->addChild(dim, -1);
}

void swallowAllTouches(engine::Node* popup, const char* logLine) {
    auto* listener = engine::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    // The lambda keeps the pointer, not the text, so `logLine` must outlive the listener, as a
    // string literal does.
    listener->onTouchBegan = [logLine](engine::Touch*, engine::Event*) {
        if (logLine) engine::logAt(engine::LogLevel::DEBUG, "%s", logLine);
        return true;
    };
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, popup);
}

}  // namespace PopupSupport
