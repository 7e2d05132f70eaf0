/*
 * Keeps the registered listeners and calls them in order for touches and custom events.
 * `_listeners` holds the references, while `_nodeListeners` indexes the node-bound ones by plain
 * pointer, so an entry must leave the index before its reference is dropped. Each dispatch takes a
 * snapshot of the listeners first, then checks their flags again just before each call. Removal
 * clears `_registered` at once, but the reference goes only in `purgeUnregistered`, which waits
 * until no dispatch is running.
 */
#include "engine/event/EventDispatcher.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/event/Touch.h"
#include "engine/scene/Node.h"

namespace engine {

void EventDispatcher::registerListener(EventListener* listener) {
    listener->_registered = true;
    _listeners.emplace_back(listener);
}

void EventDispatcher::addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node) {
    if (!listener || !node || listener->_registered) {
        log("event listener not added: %s", !listener ? "null listener" : !node ? "null node" : "already added");
        return;
    }
    listener->_node = node;
    listener->_fixedPriority = 0;
    // A node that is not running yet starts its listener paused; `resumeEventListenersForTarget`
    // has to be called for it to hear anything.
    listener->_paused = !node->isRunning();
    _nodeListeners[node].push_back(listener);
    registerListener(listener);
}

void EventDispatcher::addEventListenerWithFixedPriority(EventListener* listener, int priority) {
    if (!listener || listener->_registered || priority == 0) {
        log("event listener not added: %s", !listener ? "null listener" : priority == 0 ? "priority 0" : "already added");
        return;
    }
    listener->_node = nullptr;
    listener->_fixedPriority = priority;
    listener->_paused = false;
    registerListener(listener);
}

EventListenerCustom* EventDispatcher::addCustomEventListener(const std::string& eventName,
                                                             EventListenerCustom::Callback callback) {
    EventListenerCustom* listener = EventListenerCustom::create(eventName, std::move(callback));
    addEventListenerWithFixedPriority(listener, 1);
    return listener;
}

void EventDispatcher::removeEventListener(EventListener* listener) {
    if (!listener || !listener->_registered) return;
    listener->_registered = false;
    if (listener->_node) {
        auto it = _nodeListeners.find(listener->_node);
        if (it != _nodeListeners.end()) {
            // The node index is updated even during a dispatch; only the owning entry in
            // `_listeners` waits for the purge.
            std::erase(it->second, listener);
            if (it->second.empty()) _nodeListeners.erase(it);
        }
        listener->_node = nullptr;
    }
    // Outside a dispatch this may release the last reference, so `listener` must not be used
    // afterwards.
    purgeUnregistered();
}

void EventDispatcher::removeEventListenersForTarget(const Node* node) {
    auto it = _nodeListeners.find(node);
    if (it == _nodeListeners.end()) return;
    // Takes the list out of the map first, so the loop no longer depends on the erased entry.
    std::vector<EventListener*> listeners = std::move(it->second);
    _nodeListeners.erase(it);
    for (EventListener* listener : listeners) {
        listener->_registered = false;
        listener->_node = nullptr;
    }
    purgeUnregistered();
}

void EventDispatcher::removeCustomEventListeners(const std::string& eventName) {
    // Collects before removing, because each removal may purge `_listeners` and would invalidate a
    // loop running over it.
    std::vector<EventListener*> matching;
    for (const auto& listener : _listeners) {
        auto* custom = dynamic_cast<EventListenerCustom*>(listener.get());
        if (custom && custom->_registered && custom->_eventName == eventName) matching.push_back(custom);
    }
    for (EventListener* listener : matching) removeEventListener(listener);
}

void EventDispatcher::removeAllEventListeners() {
    for (const auto& listener : _listeners) {
        listener->_registered = false;
        listener->_node = nullptr;
    }
    _nodeListeners.clear();
    purgeUnregistered();
}

void EventDispatcher::pauseEventListenersForTarget(const Node* node) {
    auto it = _nodeListeners.find(node);
    if (it == _nodeListeners.end()) return;
    // Pausing is kept apart from `_enabled`, so a listener switched off by its user stays off when
    // its node resumes.
    for (EventListener* listener : it->second) listener->_paused = true;
}

void EventDispatcher::resumeEventListenersForTarget(const Node* node) {
    auto it = _nodeListeners.find(node);
    if (it == _nodeListeners.end()) return;
    for (EventListener* listener : it->second) listener->_paused = false;
}

void EventDispatcher::purgeUnregistered() {
    if (_dispatchDepth > 0) return;  // the dispatch in progress still walks these pointers
    // The dropped references are released when this vector goes out of scope, after `_listeners`
    // is whole again. A destructor that calls back into the dispatcher then finds a consistent
    // list.
    std::vector<RefPtr<EventListener>> dropped;
    auto firstGone = std::stable_partition(_listeners.begin(), _listeners.end(),
                                           [](const auto& l) { return l->_registered; });
    std::move(firstGone, _listeners.end(), std::back_inserter(dropped));
    _listeners.erase(firstGone, _listeners.end());
}

// Touches

void EventDispatcher::collectSceneGraphListeners(Node* node, std::vector<EventListener*>& out) const {
    // The loop below stops at the first child whose z order is not negative, so the children must
    // be sorted before it runs.
    node->sortAllChildren();
    const auto& children = node->getChildren();
    size_t i = 0;
    for (; i < children.size() && children.at(i)->getLocalZOrder() < 0; ++i) {
        collectSceneGraphListeners(children.at(i), out);
    }
    // The node sits between its children: with z orders -1, 0 and 2, the -1 child's subtree comes
    // first, then the node's own listeners, then the other two subtrees.
    if (auto it = _nodeListeners.find(node); it != _nodeListeners.end()) {
        out.insert(out.end(), it->second.begin(), it->second.end());
    }
    for (; i < children.size(); ++i) collectSceneGraphListeners(children.at(i), out);
}

// Builds the order from three groups: negative priorities, the scene graph, positive priorities.
// Without a scene root the node-bound listeners are left out entirely.
std::vector<EventListener*> EventDispatcher::touchListenersInOrder() const {
    std::vector<EventListener*> below, above, sceneGraph;
    for (const auto& listener : _listeners) {
        if (listener->_kind != EventListener::Kind::TOUCH_ONE_BY_ONE || listener->_node) continue;
        (listener->_fixedPriority < 0 ? below : above).push_back(listener.get());
    }
    auto byPriority = [](const EventListener* a, const EventListener* b) { return a->_fixedPriority < b->_fixedPriority; };
    // A stable sort keeps listeners of equal priority in order of registration.
    std::stable_sort(below.begin(), below.end(), byPriority);
    std::stable_sort(above.begin(), above.end(), byPriority);

    if (_sceneRoot) {
        std::vector<EventListener*> drawn;
        collectSceneGraphListeners(_sceneRoot, drawn);
        // Within one node, the listener added first is asked first; across nodes, the last drawn.
        std::vector<EventListener*> reversed;
        // Walks the drawn list backwards one node at a time and turns each node's group round
        // again. If A was drawn first with A1 and A2, then B with B1, the result is B1, A1, A2.
        for (auto it = drawn.rbegin(); it != drawn.rend();) {
            Node* node = (*it)->_node;
            auto groupEnd = std::find_if(it, drawn.rend(), [node](const EventListener* l) { return l->_node != node; });
            std::vector<EventListener*> group(it, groupEnd);
            std::reverse(group.begin(), group.end());
            for (EventListener* l : group) {
                // Custom listeners can be bound to nodes as well, and `dispatchTouch` casts
                // without checking, so other kinds must be filtered out here.
                if (l->_kind == EventListener::Kind::TOUCH_ONE_BY_ONE) sceneGraph.push_back(l);
            }
            it = groupEnd;
        }
    }

    std::vector<EventListener*> ordered = std::move(below);
    ordered.insert(ordered.end(), sceneGraph.begin(), sceneGraph.end());
    ordered.insert(ordered.end(), above.begin(), above.end());
    return ordered;
}

void EventDispatcher::dispatchTouches(EventTouch::Phase phase, const std::vector<Touch*>& touches) {
    ++_dispatchDepth;
    // One order serves all touches of this call, so a listener added by a callback waits for the
    // next dispatch. The raised depth keeps these plain pointers alive.
    const std::vector<EventListener*> listeners = touchListenersInOrder();
    for (Touch* touch : touches) dispatchTouch(phase, touch, listeners);
    --_dispatchDepth;
    purgeUnregistered();
}

void EventDispatcher::dispatchTouch(EventTouch::Phase phase, Touch* touch, const std::vector<EventListener*>& listeners) {
    EventTouch event(phase, {touch});
    const int id = touch->getId();
    for (EventListener* base : listeners) {
        // Checked for each call because an earlier callback may have removed, disabled or paused
        // this listener since the order was built.
        if (!base->_registered || !base->_enabled || base->_paused) continue;
        auto* listener = static_cast<EventListenerTouchOneByOne*>(base);
        event.setCurrentTarget(listener->_node);
        auto& claimed = listener->_claimedTouchIds;
        const bool hasClaim = std::find(claimed.begin(), claimed.end(), id) != claimed.end();
        bool swallowed = false;

        if (phase == EventTouch::Phase::BEGAN) {
            if (listener->onTouchBegan && listener->onTouchBegan(touch, &event)) {
                // A listener that removed itself in the callback gets no claim, though its swallow
                // setting still applies to this touch.
                if (listener->_registered) claimed.push_back(id);
                swallowed = listener->_swallowTouches;
            }
        } else if (hasClaim) {
            // The claim ends before the callback runs. With touches 0 and 1 claimed, the end of 0
            // leaves 1 in place, and its moves still arrive.
            if (phase != EventTouch::Phase::MOVED) std::erase(claimed, id);
            const auto& callback = phase == EventTouch::Phase::MOVED   ? listener->onTouchMoved
                                   : phase == EventTouch::Phase::ENDED ? listener->onTouchEnded
                                                                       : listener->onTouchCancelled;
            if (callback) callback(touch, &event);
            swallowed = listener->_swallowTouches;
        }
        // A swallowed touch stops here, so listeners further down get no BEGAN and cannot claim
        // it.
        if (swallowed || event.isStopped()) break;
    }
}

// Custom events

void EventDispatcher::dispatchCustomEvent(const std::string& eventName, void* userData) {
    std::vector<EventListenerCustom*> matching;
    for (const auto& listener : _listeners) {
        auto* custom = dynamic_cast<EventListenerCustom*>(listener.get());
        if (custom && custom->_eventName == eventName) matching.push_back(custom);
    }
    // Node-bound listeners have priority 0 and so run after negative priorities and before
    // positive ones; ties keep the order of registration.
    std::stable_sort(matching.begin(), matching.end(),
                     [](const EventListener* a, const EventListener* b) { return a->_fixedPriority < b->_fixedPriority; });
    ++_dispatchDepth;
    EventCustom event(eventName, userData);
    for (EventListenerCustom* listener : matching) {
        if (!listener->_registered || !listener->_enabled || listener->_paused || !listener->_callback) continue;
        event.setCurrentTarget(listener->_node);
        auto callback = listener->_callback;  // the listener may remove itself inside
        callback(&event);
        if (event.isStopped()) break;
    }
    // In a nested dispatch the depth is still above zero here, so the purge is left to the
    // outermost one.
    --_dispatchDepth;
    purgeUnregistered();
}

}  // namespace engine
