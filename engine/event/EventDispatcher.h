#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/RefPtr.h"
#include "engine/event/Event.h"
#include "engine/event/EventListener.h"

namespace engine {

class Node;
class Touch;

// Routes touches and custom events to listeners.
//
// Touch order: fixed priorities below zero (lowest first), then scene-graph listeners of the
// running scene with the topmost drawn node first, then fixed priorities above zero. Listeners
// of nodes that are off stage are paused and skipped. Adding or removing listeners from inside a
// callback is safe: removals take effect at once, additions from the next dispatch.
class EventDispatcher {
public:
    void addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node);
    // `priority` must not be 0, which is reserved for the scene graph.
    void addEventListenerWithFixedPriority(EventListener* listener, int priority);
    // A custom-event listener at fixed priority 1.
    EventListenerCustom* addCustomEventListener(const std::string& eventName, EventListenerCustom::Callback callback);

    void removeEventListener(EventListener* listener);
    void removeEventListenersForTarget(const Node* node);
    void removeCustomEventListeners(const std::string& eventName);
    void removeAllEventListeners();

    void pauseEventListenersForTarget(const Node* node);
    void resumeEventListenersForTarget(const Node* node);

    void dispatchTouches(EventTouch::Phase phase, const std::vector<Touch*>& touches);
    void dispatchCustomEvent(const std::string& eventName, void* userData = nullptr);

    // The running scene's root, whose drawing order ranks the scene-graph listeners.
    void setSceneRoot(Node* root) { _sceneRoot = root; }
    size_t getListenerCount() const { return _listeners.size(); }

private:
    void registerListener(EventListener* listener);
    std::vector<EventListener*> touchListenersInOrder() const;
    void collectSceneGraphListeners(Node* node, std::vector<EventListener*>& out) const;
    void dispatchTouch(EventTouch::Phase phase, Touch* touch, const std::vector<EventListener*>& listeners);
    void purgeUnregistered();

    std::vector<RefPtr<EventListener>> _listeners;  // in order of registration
    std::unordered_map<const Node*, std::vector<EventListener*>> _nodeListeners;
    Node* _sceneRoot = nullptr;
    int _dispatchDepth = 0;
};

}  // namespace engine
