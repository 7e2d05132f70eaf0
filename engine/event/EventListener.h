#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Ref.h"

namespace engine {

class Event;
class EventCustom;
class Node;
class Touch;

// A registration with the event dispatcher: tied to a node (called topmost-drawn first, paused
// while the node is off stage) or to a fixed priority (lower first, never paused).
class EventListener : public Ref {
public:
    enum class Kind { TOUCH_ONE_BY_ONE, CUSTOM };

    Kind getKind() const { return _kind; }
    void setEnabled(bool enabled) { _enabled = enabled; }
    bool isEnabled() const { return _enabled; }
    bool isPaused() const { return _paused; }
    bool isRegistered() const { return _registered; }
    Node* getAssociatedNode() const { return _node; }
    int getFixedPriority() const { return _fixedPriority; }

protected:
    explicit EventListener(Kind kind) : _kind(kind) {}

private:
    friend class EventDispatcher;

    Kind _kind;
    bool _enabled = true;
    bool _paused = false;
    bool _registered = false;
    Node* _node = nullptr;
    int _fixedPriority = 0;
};

// Touches one at a time. `onTouchBegan` returns whether this listener takes the touch; only a
// taker hears the touch's moves, end or cancel. A swallowing taker hides the touch from the rest.
class EventListenerTouchOneByOne : public EventListener {
public:
    static EventListenerTouchOneByOne* create();
    bool init() { return true; }

    std::function<bool(Touch*, Event*)> onTouchBegan;
    std::function<void(Touch*, Event*)> onTouchMoved;
    std::function<void(Touch*, Event*)> onTouchEnded;
    std::function<void(Touch*, Event*)> onTouchCancelled;

    void setSwallowTouches(bool swallow) { _swallowTouches = swallow; }
    bool isSwallowTouches() const { return _swallowTouches; }

    EventListenerTouchOneByOne() : EventListener(Kind::TOUCH_ONE_BY_ONE) {}

private:
    friend class EventDispatcher;

    bool _swallowTouches = false;
    std::vector<int> _claimedTouchIds;
};

// An event by name, raised with `dispatchCustomEvent`.
class EventListenerCustom : public EventListener {
public:
    using Callback = std::function<void(EventCustom*)>;

    static EventListenerCustom* create(const std::string& eventName, Callback callback);
    bool init(const std::string& eventName, Callback callback);

    const std::string& getEventName() const { return _eventName; }

    EventListenerCustom() : EventListener(Kind::CUSTOM) {}

private:
    friend class EventDispatcher;

    std::string _eventName;
    Callback _callback;
};

}  // namespace engine
