/*
 * Carries one touch or custom event through a dispatch. The dispatcher sets the current target
 * before each callback and checks the stopped flag after it, so one event object serves a whole
 * run of listeners.
 */
#pragma once

#include <string>
#include <vector>

namespace engine {

class Node;
class Touch;

// What the dispatcher hands to listeners. A listener may stop propagation to the rest.
class Event {
public:
    enum class Type { TOUCH, CUSTOM };

    explicit Event(Type type) : _type(type) {}
    virtual ~Event() = default;

    Type getType() const { return _type; }
    // Nothing clears the flag again, so a stopped event stays stopped.
    void stopPropagation() { _stopped = true; }
    bool isStopped() const { return _stopped; }
    // The node of the scene-graph listener being called, or null.
    Node* getCurrentTarget() const { return _currentTarget; }
    void setCurrentTarget(Node* node) { _currentTarget = node; }

private:
    Type _type;
    bool _stopped = false;
    Node* _currentTarget = nullptr;
};

class EventTouch : public Event {
public:
    enum class Phase { BEGAN, MOVED, ENDED, CANCELLED };

    EventTouch(Phase phase, std::vector<Touch*> touches) : Event(Type::TOUCH), _phase(phase), _touches(std::move(touches)) {}
    Phase getPhase() const { return _phase; }
    const std::vector<Touch*>& getTouches() const { return _touches; }

private:
    Phase _phase;
    // Plain pointers: the event keeps no reference, so the touches must outlive it.
    std::vector<Touch*> _touches;
};

class EventCustom : public Event {
public:
    EventCustom(std::string name, void* userData) : Event(Type::CUSTOM), _name(std::move(name)), _userData(userData) {}
    const std::string& getEventName() const { return _name; }
    void* getUserData() const { return _userData; }

private:
    std::string _name;
    // Passed through untouched; its type is an agreement between sender and listener.
    void* _userData;
};

}  // namespace engine
