/*
 * Creates listeners through `createAutoreleased`, so a new one must be added to the dispatcher, or
 * retained otherwise, before the autorelease pool is drained.
 */
#include "engine/event/EventListener.h"

namespace engine {

EventListenerTouchOneByOne* EventListenerTouchOneByOne::create() {
    return createAutoreleased<EventListenerTouchOneByOne>();
}

EventListenerCustom* EventListenerCustom::create(const std::string& eventName, Callback callback) {
    return createAutoreleased<EventListenerCustom>(eventName, std::move(callback));
}

bool EventListenerCustom::init(const std::string& eventName, Callback callback) {
    _eventName = eventName;
    _callback = std::move(callback);
    return true;
}

}  // namespace engine
