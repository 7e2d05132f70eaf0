/*
 * Keeps the tree of nodes together: placement, inherited look, membership, lifecycle and the walk
 * that draws it. Transform setters just mark the local matrix stale; it is rebuilt when next asked
 * for, and visit chains it with the parent's on the way down. Opacity and colour work the other
 * way round, pushed to the children as soon as they change. Timers, actions and listeners live in
 * services reached through Director, keyed by the node's pointer, and are handed over paused when
 * the node is not running. _parent is a plain back pointer, so code that detaches a child has to
 * clear it.
 */
#include "engine/scene/Node.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/action/Action.h"
#include "engine/action/ActionManager.h"
#include "engine/core/Log.h"
#include "engine/core/PortableTrig.h"
#include "engine/core/Scheduler.h"
#include "engine/director/Director.h"
#include "engine/event/EventDispatcher.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Scene.h"

namespace engine {
namespace {

// One counter serves all parents, so a later insertion or reorder gets a higher number wherever it
// happens. The first value is 1, which leaves 0 for a node that was never added.
uint64_t nextOrderOfArrival() {
    static uint64_t counter = 0;
    return ++counter;
}

// The product is computed as int, so it cannot overflow a byte before the division. 255 is the
// neutral factor; the result rounds down, so 128 under 128 gives 128 * 128 / 255 = 64.
uint8_t multiplyOpacity(uint8_t own, uint8_t parent) { return static_cast<uint8_t>(own * parent / 255); }

Color3B multiplyColor(const Color3B& own, const Color3B& parent) {
    return {static_cast<uint8_t>(own.r * parent.r / 255), static_cast<uint8_t>(own.g * parent.g / 255),
            static_cast<uint8_t>(own.b * parent.b / 255)};
}

}  // namespace

Node::Node() = default;

// Children may outlive this node when others hold references, so their back pointers are cleared
// first. The three services know this node by its raw pointer, so it has to be taken off each of
// them before the memory goes.
Node::~Node() {
    for (Node* child : _children) child->_parent = nullptr;
    Director* director = Director::getInstance();
    director->getScheduler()->forgetTarget(this);
    director->getActionManager()->removeAllActionsFromTarget(this);
    director->getEventDispatcher()->removeEventListenersForTarget(this);
}

Node* Node::create() { return createAutoreleased<Node>(); }

bool Node::init() { return true; }

// Transform

void Node::setPosition(const Vec2& position) {
    _position = position;
    markTransformDirty();
}

void Node::setAnchorPoint(const Vec2& anchor) {
    _anchorPoint = anchor;
    markTransformDirty();
}

Vec2 Node::getAnchorPointInPoints() const {
    return {_anchorPoint.x * _contentSize.width, _anchorPoint.y * _contentSize.height};
}

// Changes what the position means, not the position itself: getNodeToParentTransform adds the
// anchor offset when the flag is set. Scaling and rotation still turn around the anchor.
void Node::setIgnoreAnchorPointForPosition(bool ignore) {
    _ignoreAnchorPointForPosition = ignore;
    markTransformDirty();
}

void Node::setContentSize(const Size& size) {
    _contentSize = size;
    markTransformDirty();
}

void Node::setScale(float scaleX, float scaleY) {
    _scaleX = scaleX;
    _scaleY = scaleY;
    markTransformDirty();
}

void Node::setRotation(float degreesClockwise) {
    _rotation = degreesClockwise;
    markTransformDirty();
}

// Look

void Node::setOpacity(uint8_t opacity) {
    _opacity = opacity;
    // A parent that does not cascade counts as fully opaque, so the displayed value then equals
    // the node's own.
    uint8_t parentOpacity = (_parent && _parent->_cascadeOpacity) ? _parent->_displayedOpacity : 255;
    updateDisplayedOpacity(parentOpacity);
}

// Recomputes from the node's own opacity instead of the last displayed one, so repeated calls do
// not darken it further. The walk goes down until it meets a node that does not cascade; that node
// is still updated, its children are not.
void Node::updateDisplayedOpacity(uint8_t parentOpacity) {
    _displayedOpacity = multiplyOpacity(_opacity, parentOpacity);
    if (!_cascadeOpacity) return;
    for (Node* child : _children) child->updateDisplayedOpacity(_displayedOpacity);
}

void Node::setColor(const Color3B& color) {
    _color = color;
    Color3B parentColor = (_parent && _parent->_cascadeColor) ? _parent->_displayedColor : Color3B::WHITE;
    updateDisplayedColor(parentColor);
}

void Node::updateDisplayedColor(const Color3B& parentColor) {
    _displayedColor = multiplyColor(_color, parentColor);
    if (!_cascadeColor) return;
    for (Node* child : _children) child->updateDisplayedColor(_displayedColor);
}

void Node::setCascadeOpacityEnabled(bool enabled) {
    _cascadeOpacity = enabled;
    // Switching off passes the neutral 255, which returns the children to their own opacity;
    // merely clearing the flag would leave them with the old product.
    for (Node* child : _children) child->updateDisplayedOpacity(enabled ? _displayedOpacity : 255);
}

void Node::setCascadeColorEnabled(bool enabled) {
    _cascadeColor = enabled;
    // White is the neutral factor here, as 255 is for opacity.
    for (Node* child : _children) child->updateDisplayedColor(enabled ? _displayedColor : Color3B::WHITE);
}

// Children

void Node::addChild(Node* child) { addChild(child, child ? child->_localZOrder : 0, child ? child->_tag : INVALID_TAG); }

void Node::addChild(Node* child, int localZOrder) { addChild(child, localZOrder, child ? child->_tag : INVALID_TAG); }

// The shorter overloads end up here and keep the child's current z-order and tag. A child that
// still has a parent is refused and left unchanged, so moving a node means removing it first.
void Node::addChild(Node* child, int localZOrder, int tag) {
    if (!child) {
        log("addChild: null child ignored");
        return;
    }
    if (child->_parent) {
        log("addChild: %s already has a parent", child->getDescription().c_str());
        return;
    }
    child->_tag = tag;
    insertChild(child, localZOrder);
    // The displayed look is brought up to date before the entry hooks run, so they already see the
    // inherited values.
    if (_cascadeOpacity) child->updateDisplayedOpacity(_displayedOpacity);
    if (_cascadeColor) child->updateDisplayedColor(_displayedColor);
    // Under a parent on stage both entry hooks run at once, there being no transition to wait for.
    // Under a parent off stage they wait until that parent enters.
    if (_running) {
        child->onEnter();
        child->onEnterTransitionDidFinish();
    }
}

void Node::insertChild(Node* child, int localZOrder) {
    _reorderChildDirty = true;
    _children.pushBack(child);
    child->_parent = this;
    child->_localZOrder = localZOrder;
    child->_orderOfArrival = nextOrderOfArrival();
    child->markTransformDirty();
}

// Looks at direct children only and returns the first match in the current list order, or null;
// tags need not be unique.
Node* Node::getChildByTag(int tag) const {
    for (Node* child : _children) {
        if (child->_tag == tag) return child;
    }
    return nullptr;
}

Node* Node::getChildByName(const std::string& name) const {
    for (Node* child : _children) {
        if (child->_name == name) return child;
    }
    return nullptr;
}

void Node::removeFromParentAndCleanup(bool cleanup) {
    if (_parent) _parent->removeChild(this, cleanup);
}

void Node::removeChild(Node* child, bool cleanup) {
    // A node that is not in this list, for example a grandchild, gives a negative index and the
    // call does nothing.
    std::ptrdiff_t index = _children.getIndex(child);
    if (index >= 0) detachChild(child, static_cast<size_t>(index), cleanup);
}

void Node::removeChildByTag(int tag, bool cleanup) {
    if (Node* child = getChildByTag(tag)) removeChild(child, cleanup);
}

void Node::removeAllChildrenWithCleanup(bool cleanup) {
    RefVector<Node> children;
    // The list is emptied before any hook runs, so a hook that adds a child puts it into the fresh
    // list and this loop does not touch it. The local list keeps the old children alive until the
    // end.
    children.swap(_children);
    for (Node* child : children) {
        if (child->_running) {
            child->onExitTransitionDidStart();
            child->onExit();
        }
        if (cleanup) child->cleanup();
        child->_parent = nullptr;
    }
}

// The exit hooks and cleanup run while the child is still attached, so they can still reach the
// parent and the scene. Only then is the link cut.
void Node::detachChild(Node* child, size_t index, bool cleanup) {
    RefPtr<Node> keepAlive(child);  // the hooks below may run user code that drops other references
    if (child->_running) {
        child->onExitTransitionDidStart();
        child->onExit();
    }
    if (cleanup) child->cleanup();
    // The hooks may have reshuffled the list.
    std::ptrdiff_t current = _children.getIndex(child);
    // A hook may have moved the child, which makes the passed index stale, or removed it already,
    // in which case current is negative and the erase below is skipped.
    if (current >= 0) index = static_cast<size_t>(current);
    child->_parent = nullptr;
    if (current >= 0) _children.erase(index);
}

void Node::reorderChild(Node* child, int localZOrder) {
    if (!child || child->_parent != this) return;
    child->_localZOrder = localZOrder;
    // The new arrival number puts the child after its siblings of equal z-order, even when the
    // z-order itself did not change.
    child->_orderOfArrival = nextOrderOfArrival();
    _reorderChildDirty = true;
}

// With a parent the change has to go through it, because the parent holds the dirty flag that
// triggers sorting.
void Node::setLocalZOrder(int localZOrder) {
    if (_parent) {
        _parent->reorderChild(this, localZOrder);
    } else {
        _localZOrder = localZOrder;
    }
}

// The sort is put off until the next visit or explicit call, so many insertions cost one sort.
// Z-orders 1, 0, 1 with arrivals 5, 6, 7 come out as arrivals 6, 5, 7.
void Node::sortAllChildren() {
    if (!_reorderChildDirty) return;
    _children.stableSort([](const Node* a, const Node* b) {
        if (a->_localZOrder != b->_localZOrder) return a->_localZOrder < b->_localZOrder;
        return a->_orderOfArrival < b->_orderOfArrival;
    });
    _reorderChildDirty = false;
}

// Lifecycle: the hooks walk a copy of the children, since a hook may add or remove nodes.

void Node::onEnter() {
    // Set before the children are walked, so a child added by a hook is entered by addChild
    // itself. The _running test below then keeps it from entering twice.
    _running = true;
    resume();
    RefVector<Node> children(_children);
    for (Node* child : children) {
        if (child->_parent == this && !child->_running) child->onEnter();
    }
}

void Node::onEnterTransitionDidFinish() {
    RefVector<Node> children(_children);
    for (Node* child : children) {
        if (child->_parent == this) child->onEnterTransitionDidFinish();
    }
}

void Node::onExitTransitionDidStart() {
    RefVector<Node> children(_children);
    for (Node* child : children) {
        if (child->_parent == this) child->onExitTransitionDidStart();
    }
}

// This node is paused and marked off stage before its children, so a child added by one of their
// exit hooks is not entered.
void Node::onExit() {
    pause();
    _running = false;
    RefVector<Node> children(_children);
    for (Node* child : children) {
        if (child->_parent == this && child->_running) child->onExit();
    }
}

// Goes through the whole subtree but leaves it assembled: parents and children stay linked, and it
// does not run the exit hooks.
void Node::cleanup() {
    stopAllActions();
    unscheduleAllCallbacks();
    Director::getInstance()->getEventDispatcher()->removeEventListenersForTarget(this);
    RefVector<Node> children(_children);
    for (Node* child : children) child->cleanup();
}

Scene* Node::getScene() const {
    const Node* node = this;
    while (node->_parent) node = node->_parent;
    // Null when the topmost ancestor is not a Scene, as in a subtree that has not been added to
    // one yet.
    return dynamic_cast<Scene*>(const_cast<Node*>(node));
}

// Timers

void Node::schedule(ScheduleCallback callback, float interval, const std::string& key) {
    // The !_running argument is the paused flag: a timer set up before the node is on stage waits
    // for the resume in onEnter.
    Director::getInstance()->getScheduler()->schedule(std::move(callback), this, interval, !_running, key);
}

void Node::schedule(ScheduleCallback callback, float interval, unsigned repeat, float delay, const std::string& key) {
    Director::getInstance()->getScheduler()->schedule(std::move(callback), this, interval, repeat, delay, !_running,
                                                      key);
}

void Node::scheduleOnce(ScheduleCallback callback, float delay, const std::string& key) {
    Director::getInstance()->getScheduler()->scheduleOnce(std::move(callback), this, delay, !_running, key);
}

void Node::unschedule(const std::string& key) { Director::getInstance()->getScheduler()->unschedule(key, this); }

bool Node::isScheduled(const std::string& key) const {
    return Director::getInstance()->getScheduler()->isScheduled(key, this);
}

void Node::unscheduleAllCallbacks() { Director::getInstance()->getScheduler()->unscheduleAllForTarget(this); }

void Node::scheduleUpdate() {
    // The callback holds a plain this and no reference, so it must not outlive the node; the
    // destructor takes the node off the scheduler.
    Director::getInstance()->getScheduler()->scheduleUpdate([this](float dt) { update(dt); }, this, 0, !_running);
}

void Node::unscheduleUpdate() { Director::getInstance()->getScheduler()->unscheduleUpdate(this); }

// Affects this node alone. Children are paused on exit because onExit runs for each running child
// in turn.
void Node::pause() {
    Director* director = Director::getInstance();
    director->getScheduler()->pauseTarget(this);
    director->getActionManager()->pauseTarget(this);
    director->getEventDispatcher()->pauseEventListenersForTarget(this);
}

void Node::resume() {
    Director* director = Director::getInstance();
    director->getScheduler()->resumeTarget(this);
    director->getActionManager()->resumeTarget(this);
    director->getEventDispatcher()->resumeEventListenersForTarget(this);
}

// Actions

Action* Node::runAction(Action* action) {
    if (!action) return nullptr;
    Director::getInstance()->getActionManager()->addAction(action, this, !_running);
    return action;
}

void Node::stopAllActions() { Director::getInstance()->getActionManager()->removeAllActionsFromTarget(this); }

// No target is passed, so unlike the tag forms this is not limited to actions of this node.
void Node::stopAction(Action* action) { Director::getInstance()->getActionManager()->removeAction(action); }

void Node::stopActionByTag(int tag) { Director::getInstance()->getActionManager()->removeActionByTag(tag, this); }

void Node::stopAllActionsByTag(int tag) {
    Director::getInstance()->getActionManager()->removeAllActionsByTag(tag, this);
}

Action* Node::getActionByTag(int tag) const {
    return Director::getInstance()->getActionManager()->getActionByTag(tag, this);
}

size_t Node::getNumberOfRunningActions() const {
    return Director::getInstance()->getActionManager()->getNumberOfRunningActionsInTarget(this);
}

// Transforms

AffineTransform Node::getNodeToParentTransform() const {
    if (!_transformDirty) return _transform;
    const Vec2 anchor = getAnchorPointInPoints();
    Vec2 origin = _position;
    // With scale 1 and no rotation this cancels the anchor term subtracted below, so the
    // lower-left corner lands exactly on the position.
    if (_ignoreAnchorPointForPosition) origin += anchor;

    // Rotation is clockwise on screen, where y grows upwards.
    const double radians = -_rotation * std::numbers::pi / 180.0;
    // Our own sine and cosine: the rules hit-test rotated nodes, and C libraries round differently.
    const auto cosine = static_cast<float>(portableCos(radians));
    const auto sine = static_cast<float>(portableSin(radians));
    AffineTransform t;
    // At 90 degrees clockwise and scale 1 the cosine is 0 and the sine -1, so a = 0 and b = -1:
    // the node's x axis points down the screen.
    t.a = cosine * _scaleX;
    t.b = sine * _scaleX;
    t.c = -sine * _scaleY;
    t.d = cosine * _scaleY;
    // Pull the anchor to the origin first, then place it at the position.
    t.tx = origin.x - (t.a * anchor.x + t.c * anchor.y);
    // For a 100 x 50 box with anchor 0.5, 0.5, scale 2 and position 200, 100, the anchor is 50, 25
    // and the translation 200 - 100 = 100 and 100 - 50 = 50. The anchor then maps to 100 + 2 * 50
    // = 200 and 50 + 2 * 25 = 100, the position.
    t.ty = origin.y - (t.b * anchor.x + t.d * anchor.y);
    _transform = t;
    _transformDirty = false;
    return _transform;
}

// Starts with the node's own matrix and appends each ancestor's, nearest first; the order matters
// because concatenation is not commutative. The whole-pixel snapping done in visit is not
// included, so a drawn node can sit slightly off this result.
AffineTransform Node::getNodeToWorldTransform() const {
    AffineTransform t = getNodeToParentTransform();
    for (const Node* p = _parent; p; p = p->_parent) t = t.concat(p->getNodeToParentTransform());
    return t;
}

Vec2 Node::convertToNodeSpace(const Vec2& worldPoint) const { return getWorldToNodeTransform().apply(worldPoint); }

Vec2 Node::convertToWorldSpace(const Vec2& nodePoint) const { return getNodeToWorldTransform().apply(nodePoint); }

Vec2 Node::convertToNodeSpaceAR(const Vec2& worldPoint) const {
    return convertToNodeSpace(worldPoint) - getAnchorPointInPoints();
}

Vec2 Node::convertToWorldSpaceAR(const Vec2& nodePoint) const {
    return convertToWorldSpace(nodePoint + getAnchorPointInPoints());
}

Rect Node::getBoundingBox() const {
    return getNodeToParentTransform().apply(Rect{0, 0, _contentSize.width, _contentSize.height});
}

// Drawing: children below zero, then this node, then the rest.

void Node::visit(Renderer& renderer, const AffineTransform& parentToWorld) {
    // Hiding a node skips its whole subtree, whatever the children's own flags say.
    if (!_visible) return;
    AffineTransform nodeToWorld = getNodeToParentTransform().concat(parentToWorld);
    // A node that carries others moves them by whole pixels: a group drifting a fraction of a
    // pixel a frame (the sinking grid) then changes the screen once a pixel, all of it at once.
    if (!_children.empty()) nodeToWorld = renderer.getPixelGrid().snap(nodeToWorld);
    sortAllChildren();
    if (_children.empty()) {
        draw(renderer, nodeToWorld);
        return;
    }
    // Draw hooks may change the tree: the children are walked from a snapshot that holds them.
    // The snapshots live in buffers kept per depth, so a frame's walk allocates nothing.
    thread_local std::vector<std::vector<Node*>> snapshots;
    // Counts the nested visits on this thread that are walking children, across all nodes, so each
    // level uses its own buffer.
    thread_local size_t depth = 0;
    if (snapshots.size() <= depth) snapshots.resize(depth + 1);
    std::vector<Node*> children;
    // The buffer is moved out into a local because a deeper visit may resize snapshots and
    // relocate its elements while this loop is still running.
    children.swap(snapshots[depth]);
    children.assign(_children.begin(), _children.end());
    // The snapshot holds raw pointers, so the references are taken by hand. A child removed during
    // the walk stays alive, and is still visited, until the release below.
    for (Node* child : children) child->retain();
    ++depth;
    size_t i = 0;
    const size_t count = children.size();
    // Relies on the sort above: negative z-orders come first, and i carries on into the second
    // loop. With z-orders -1, 0, 2 the order is -1, this node, 0, 2.
    for (; i < count && children[i]->_localZOrder < 0; ++i) children[i]->visit(renderer, nodeToWorld);
    draw(renderer, nodeToWorld);
    for (; i < count; ++i) children[i]->visit(renderer, nodeToWorld);
    // Has to come before the swap, so that the index names this visit's own slot again.
    --depth;
    for (Node* child : children) child->release();
    // Clearing drops the pointers but keeps the capacity, which goes back to the slot for the next
    // walk at this depth.
    children.clear();
    children.swap(snapshots[depth]);
}

}  // namespace engine
