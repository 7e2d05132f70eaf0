#pragma once

#include <functional>
#include <string>

#include "engine/core/AffineTransform.h"
#include "engine/core/Color.h"
#include "engine/core/Geometry.h"
#include "engine/core/Ref.h"
#include "engine/core/RefVector.h"

namespace engine {

class Action;
class Renderer;
class Scene;

using ScheduleCallback = std::function<void(float)>;

// A point in the scene graph: a transform (position, anchor, scale, clockwise rotation in
// degrees), a box (content size), look (visibility, opacity, colour, flip) and children
// ordered by local z-order, then by arrival. A node draws nothing itself; subclasses queue
// draw commands in `draw`.
//
// Lifecycle: `onEnter` runs top-down when the node joins a running scene,
// `onEnterTransitionDidFinish` when the scene's entry transition ends, `onExitTransitionDidStart`
// when its exit begins and `onExit` when it leaves. While off stage its timers, actions and
// scene-graph listeners are paused; `cleanup` drops them for good.
class Node : public Ref {
public:
    static constexpr int INVALID_TAG = -1;

    static Node* create();
    virtual bool init();

    // Transform
    virtual void setPosition(const Vec2& position);
    void setPosition(float x, float y) { setPosition(Vec2{x, y}); }
    const Vec2& getPosition() const { return _position; }
    void setPositionX(float x) { setPosition(Vec2{x, _position.y}); }
    void setPositionY(float y) { setPosition(Vec2{_position.x, y}); }
    float getPositionX() const { return _position.x; }
    float getPositionY() const { return _position.y; }

    virtual void setAnchorPoint(const Vec2& anchor);
    const Vec2& getAnchorPoint() const { return _anchorPoint; }
    Vec2 getAnchorPointInPoints() const;
    // Layers and scenes place their lower-left corner at the position, whatever their anchor.
    void setIgnoreAnchorPointForPosition(bool ignore);
    bool isIgnoreAnchorPointForPosition() const { return _ignoreAnchorPointForPosition; }

    virtual void setContentSize(const Size& size);
    const Size& getContentSize() const { return _contentSize; }

    void setScale(float scale) { setScale(scale, scale); }
    void setScale(float scaleX, float scaleY);
    void setScaleX(float scaleX) { setScale(scaleX, _scaleY); }
    void setScaleY(float scaleY) { setScale(_scaleX, scaleY); }
    float getScale() const { return _scaleX; }
    float getScaleX() const { return _scaleX; }
    float getScaleY() const { return _scaleY; }

    void setRotation(float degreesClockwise);
    float getRotation() const { return _rotation; }

    // Mirrors the drawing inside the node's box; the box and the transform stay as they are.
    virtual void setFlippedX(bool flipped) { _flippedX = flipped; }
    virtual void setFlippedY(bool flipped) { _flippedY = flipped; }
    bool isFlippedX() const { return _flippedX; }
    bool isFlippedY() const { return _flippedY; }

    // Look
    virtual void setVisible(bool visible) { _visible = visible; }
    bool isVisible() const { return _visible; }
    virtual void setOpacity(uint8_t opacity);
    uint8_t getOpacity() const { return _opacity; }
    uint8_t getDisplayedOpacity() const { return _displayedOpacity; }
    virtual void setColor(const Color3B& color);
    const Color3B& getColor() const { return _color; }
    const Color3B& getDisplayedColor() const { return _displayedColor; }
    // With cascading on, children multiply their own opacity or colour by this node's.
    void setCascadeOpacityEnabled(bool enabled);
    bool isCascadeOpacityEnabled() const { return _cascadeOpacity; }
    void setCascadeColorEnabled(bool enabled);
    bool isCascadeColorEnabled() const { return _cascadeColor; }

    // Identity
    void setTag(int tag) { _tag = tag; }
    int getTag() const { return _tag; }
    void setName(const std::string& name) { _name = name; }
    const std::string& getName() const { return _name; }
    void setUserData(void* data) { _userData = data; }
    void* getUserData() const { return _userData; }
    // Class name for dumps and logs.
    virtual std::string getDescription() const { return "Node"; }

    // Children
    void addChild(Node* child);
    void addChild(Node* child, int localZOrder);
    virtual void addChild(Node* child, int localZOrder, int tag);
    Node* getChildByTag(int tag) const;
    Node* getChildByName(const std::string& name) const;
    const RefVector<Node>& getChildren() const { return _children; }
    size_t getChildrenCount() const { return _children.size(); }
    Node* getParent() const { return _parent; }
    void removeFromParent() { removeFromParentAndCleanup(true); }
    void removeFromParentAndCleanup(bool cleanup);
    virtual void removeChild(Node* child, bool cleanup = true);
    void removeChildByTag(int tag, bool cleanup = true);
    void removeAllChildren() { removeAllChildrenWithCleanup(true); }
    virtual void removeAllChildrenWithCleanup(bool cleanup);
    void reorderChild(Node* child, int localZOrder);
    void setLocalZOrder(int localZOrder);
    int getLocalZOrder() const { return _localZOrder; }
    // Children in drawing order: by local z-order, then by order of arrival.
    void sortAllChildren();

    // Lifecycle
    virtual void onEnter();
    virtual void onEnterTransitionDidFinish();
    virtual void onExitTransitionDidStart();
    virtual void onExit();
    // Stops this node's actions and timers and removes its scene-graph listeners, for it and
    // its children: the node leaves for good.
    virtual void cleanup();
    bool isRunning() const { return _running; }
    Scene* getScene() const;

    // Timers (keys are unique per node; arming an armed key only changes its interval)
    void schedule(ScheduleCallback callback, float interval, const std::string& key);
    void schedule(ScheduleCallback callback, float interval, unsigned repeat, float delay, const std::string& key);
    void scheduleOnce(ScheduleCallback callback, float delay, const std::string& key);
    void unschedule(const std::string& key);
    bool isScheduled(const std::string& key) const;
    void unscheduleAllCallbacks();
    // `update(dt)` every frame, before the timed callbacks.
    void scheduleUpdate();
    void unscheduleUpdate();
    virtual void update(float /*dt*/) {}

    // Member-function forms: the member pointer is the key.
    template <class T>
    void schedule(void (T::*method)(float), float interval = 0) {
        schedule(bindMethod(method), interval, methodKey(method));
    }
    template <class T>
    void schedule(void (T::*method)(float), float interval, unsigned repeat, float delay) {
        schedule(bindMethod(method), interval, repeat, delay, methodKey(method));
    }
    template <class T>
    void scheduleOnce(void (T::*method)(float), float delay) {
        scheduleOnce(bindMethod(method), delay, methodKey(method));
    }
    template <class T>
    void unschedule(void (T::*method)(float)) {
        unschedule(methodKey(method));
    }
    template <class T>
    bool isScheduled(void (T::*method)(float)) const {
        return isScheduled(methodKey(method));
    }

    // Pauses or resumes this node's timers, actions and scene-graph listeners.
    void pause();
    void resume();

    // Actions
    Action* runAction(Action* action);
    void stopAllActions();
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    void stopAllActionsByTag(int tag);
    Action* getActionByTag(int tag) const;
    size_t getNumberOfRunningActions() const;

    // Transforms (units of the parent, of the world = the scene)
    AffineTransform getNodeToParentTransform() const;
    AffineTransform getParentToNodeTransform() const { return getNodeToParentTransform().inverse(); }
    AffineTransform getNodeToWorldTransform() const;
    AffineTransform getWorldToNodeTransform() const { return getNodeToWorldTransform().inverse(); }
    Vec2 convertToNodeSpace(const Vec2& worldPoint) const;
    Vec2 convertToWorldSpace(const Vec2& nodePoint) const;
    // The same, measured from the anchor point instead of the lower-left corner.
    Vec2 convertToNodeSpaceAR(const Vec2& worldPoint) const;
    Vec2 convertToWorldSpaceAR(const Vec2& nodePoint) const;
    // The box in the parent's units.
    Rect getBoundingBox() const;

    // Drawing: visit queues this subtree's commands in drawing order.
    virtual void visit(Renderer& renderer, const AffineTransform& parentToWorld);
    virtual void draw(Renderer& /*renderer*/, const AffineTransform& /*nodeToWorld*/) {}

    // Public so that factories can allocate; use `create` to get an autoreleased node.
    Node();

protected:
    ~Node() override;

    virtual void updateDisplayedOpacity(uint8_t parentOpacity);
    virtual void updateDisplayedColor(const Color3B& parentColor);

private:
    void insertChild(Node* child, int localZOrder);
    void detachChild(Node* child, size_t index, bool cleanup);
    void markTransformDirty() { _transformDirty = true; }

    template <class T>
    ScheduleCallback bindMethod(void (T::*method)(float)) {
        T* self = static_cast<T*>(this);
        return [self, method](float dt) { (self->*method)(dt); };
    }
    template <class M>
    static std::string methodKey(M method) {
        return std::string("@") + std::string(reinterpret_cast<const char*>(&method), sizeof(method));
    }

    Vec2 _position;
    Vec2 _anchorPoint;
    Size _contentSize;
    float _scaleX = 1, _scaleY = 1;
    float _rotation = 0;
    bool _ignoreAnchorPointForPosition = false;
    bool _flippedX = false, _flippedY = false;

    bool _visible = true;
    uint8_t _opacity = 255, _displayedOpacity = 255;
    Color3B _color = Color3B::WHITE, _displayedColor = Color3B::WHITE;
    bool _cascadeOpacity = false, _cascadeColor = false;

    int _tag = INVALID_TAG;
    std::string _name;
    void* _userData = nullptr;

    int _localZOrder = 0;
    uint64_t _orderOfArrival = 0;
    bool _reorderChildDirty = false;
    Node* _parent = nullptr;
    RefVector<Node> _children;

    bool _running = false;

    mutable AffineTransform _transform;
    mutable bool _transformDirty = true;
};

}  // namespace engine
