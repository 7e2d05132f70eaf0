/*
 * Turns raw touches into press, drag, release and cancel steps for a widget. A touch is accepted
 * in handleTouchBegan after state and hit tests; each later step goes first to the ancestors, then
 * to the widget's own hooks, whose base versions fire the callback. Once an ancestor takes a move,
 * _interceptor routes the rest of that touch to it alone. The listener exists only while touch is
 * enabled, and onEnter registers it again when needed.
 */
#include "engine/ui/Widget.h"

#include "engine/director/Director.h"
#include "engine/event/EventDispatcher.h"
#include "engine/event/EventListener.h"
#include "engine/event/Touch.h"
#include "engine/scene/ClippingRectangleNode.h"

namespace engine::ui {
namespace {

EventDispatcher& dispatcher() {
    return *Director::getInstance()->getEventDispatcher();
}

// Plain clipping nodes clip touches as they clip drawing.
std::optional<Rect> clipRectOf(const Node* node) {
    // A widget's answer is final, even when it is empty; the check below is for other nodes.
    if (const auto* widget = dynamic_cast<const Widget*>(node)) return widget->getChildClipRectInWorld();
    if (const auto* clip = dynamic_cast<const ClippingRectangleNode*>(node);
        clip && clip->isClippingEnabled()) {
        // The region is in the node's own space, while hit tests compare world points.
        return clip->getNodeToWorldTransform().apply(clip->getClippingRegion());
    }
    return std::nullopt;
}

}  // namespace

Widget* Widget::create() {
    return createAutoreleased<Widget>();
}

bool Widget::init() {
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    return true;
}

Widget::~Widget() {
    // The listener's callbacks capture a bare this, so it must not stay registered after the
    // widget is gone.
    unregisterTouchListener();
}

void Widget::setEnabled(bool enabled) {
    if (_enabled == enabled) return;
    _enabled = enabled;
    // Only the highlight goes now; a held touch is cancelled when it ends. The hook below already
    // sees the highlight cleared.
    if (!enabled) setHighlighted(false);
    onEnabledChanged();
}

void Widget::setTouchEnabled(bool enabled) {
    if (_touchEnabled == enabled) return;
    _touchEnabled = enabled;
    if (enabled) {
        registerTouchListener();
    } else {
        unregisterTouchListener();
    }
}

void Widget::setSwallowTouches(bool swallow) {
    _swallowTouches = swallow;
    // Without a listener the stored flag is enough, as registerTouchListener applies it.
    if (_touchListener) _touchListener->setSwallowTouches(swallow);
}

void Widget::setHighlighted(bool highlighted) {
    if (_highlighted == highlighted) return;
    _highlighted = highlighted;
    onHighlightChanged();
}

void Widget::onEnter() {
    // A clean-up on an earlier exit dropped the listener; a widget that comes back listens again.
    if (_touchEnabled) registerTouchListener();
    Node::onEnter();
}

void Widget::registerTouchListener() {
    if (!_touchListener) {
        _touchListener = EventListenerTouchOneByOne::create();
        _touchListener->onTouchBegan = [this](Touch* t, Event* e) { return handleTouchBegan(t, e); };
        _touchListener->onTouchMoved = [this](Touch* t, Event* e) { handleTouchMoved(t, e); };
        _touchListener->onTouchEnded = [this](Touch* t, Event* e) { handleTouchEnded(t, e); };
        _touchListener->onTouchCancelled = [this](Touch* t, Event* e) { handleTouchCancelled(t, e); };
    }
    _touchListener->setSwallowTouches(_swallowTouches);
    // Both setTouchEnabled and onEnter lead here, so a listener already registered must not be
    // added twice.
    if (!_touchListener->isRegistered())
        dispatcher().addEventListenerWithSceneGraphPriority(_touchListener.get(), this);
}

void Widget::unregisterTouchListener() {
    if (!_touchListener) return;
    if (_touchListener->isRegistered()) dispatcher().removeEventListener(_touchListener.get());
    _touchListener.reset();
}

Rect Widget::getWorldBox() const {
    const Size& size = getContentSize();
    return getNodeToWorldTransform().apply(Rect{0, 0, size.width, size.height});
}

bool Widget::isVisibleInTree() const {
    for (const Node* node = this; node; node = node->getParent()) {
        if (!node->isVisible()) return false;
    }
    return true;
}

bool Widget::isEnabledInTree() const {
    for (const Node* node = this; node; node = node->getParent()) {
        const auto* widget = dynamic_cast<const Widget*>(node);
        if (widget && !widget->isEnabled()) return false;
    }
    return true;
}

bool Widget::hitTest(const Vec2& worldPoint) const {
    // The widget's own clip rectangle is not consulted, since it limits only its children; the
    // walk starts at the parent. With a box spanning x 0 to 100 inside an ancestor clipped to 0 to
    // 60, a point at x 80 passes this line and fails in the loop.
    if (!getWorldBox().containsPoint(worldPoint) || !isVisibleInTree()) return false;
    for (const Node* node = getParent(); node; node = node->getParent()) {
        if (auto clip = clipRectOf(node); clip && !clip->containsPoint(worldPoint)) return false;
    }
    return true;
}

void Widget::fireTouchEvent(TouchEventType type) {
    if (!_touchEventCallback) return;
    RefPtr<Widget> keepAlive(this);  // the handler may remove this widget
    auto callback = _touchEventCallback;
    callback(this, type);
}

Widget* Widget::offerToAncestors(TouchEventType type, Touch* touch) {
    for (Node* node = getParent(); node; node = node->getParent()) {
        auto* ancestor = dynamic_cast<Widget*>(node);
        // The result counts only for MOVED. BEGAN, ENDED and CANCELLED reach every widget above,
        // while a move stops at the first taker and those further up don't hear it.
        if (ancestor && ancestor->interceptTouch(type, this, touch) && type == TouchEventType::MOVED)
            return ancestor;
    }
    return nullptr;
}

bool Widget::handleTouchBegan(Touch* touch, Event*) {
    _touchBeganPosition = touch->getLocation();
    if (!isRunning() || !isEnabledInTree() || !hitTest(_touchBeganPosition)) return false;
    RefPtr<Widget> keepAlive(this);
    // A new touch starts with no taker, whatever the last one left behind.
    _interceptor.reset();
    setHighlighted(true);
    // Ancestors hear BEGAN before the widget's own handler runs, so a scrolling one can note the
    // start point first.
    offerToAncestors(TouchEventType::BEGAN, touch);
    onPressed(touch);
    return true;
}

void Widget::handleTouchMoved(Touch* touch, Event*) {
    _touchMovePosition = touch->getLocation();
    RefPtr<Widget> keepAlive(this);
    if (_interceptor) {
        // The answer no longer matters: a touch once taken over is not handed back.
        _interceptor->interceptTouch(TouchEventType::MOVED, this, touch);
        return;
    }
    if (Widget* taker = offerToAncestors(TouchEventType::MOVED, touch)) {
        _interceptor = taker;
        setHighlighted(false);
        // The press is cancelled here, once; the end of the touch then goes to the taker and adds
        // no second CANCELLED.
        onPressCancelled(touch);
        return;
    }
    if (!isEnabledInTree()) return;  // disabled while held: silent until the end cancels it
    // The highlight follows the finger: off when it slides out of the box, on again when it
    // returns.
    setHighlighted(hitTest(_touchMovePosition));
    onDragged(touch);
}

void Widget::handleTouchEnded(Touch* touch, Event*) {
    _touchEndPosition = touch->getLocation();
    RefPtr<Widget> keepAlive(this);
    // Moving the reference out empties _interceptor before the call and keeps the taker alive
    // through it.
    if (RefPtr<Widget> taker = std::move(_interceptor)) {
        taker->interceptTouch(TouchEventType::ENDED, this, touch);
        return;
    }
    // Ancestors hear ENDED wherever the finger lifts; whether it counts as a release or a cancel
    // is settled afterwards for this widget alone.
    offerToAncestors(TouchEventType::ENDED, touch);
    setHighlighted(false);
    // Disabled while held (by the handler of an earlier event): the press comes to nothing.
    if (isEnabledInTree() && hitTest(_touchEndPosition)) {
        onReleasedInside(touch);
    } else {
        onPressCancelled(touch);
    }
}

void Widget::handleTouchCancelled(Touch* touch, Event*) {
    _touchEndPosition = touch->getLocation();
    RefPtr<Widget> keepAlive(this);
    if (RefPtr<Widget> taker = std::move(_interceptor)) {
        taker->interceptTouch(TouchEventType::CANCELLED, this, touch);
        return;
    }
    offerToAncestors(TouchEventType::CANCELLED, touch);
    setHighlighted(false);
    // No hit test here: a cancelled touch is never a release, even inside the box.
    onPressCancelled(touch);
}

void Widget::onPressed(Touch*) {
    fireTouchEvent(TouchEventType::BEGAN);
}
void Widget::onDragged(Touch*) {
    fireTouchEvent(TouchEventType::MOVED);
}
void Widget::onReleasedInside(Touch*) {
    fireTouchEvent(TouchEventType::ENDED);
}
void Widget::onPressCancelled(Touch*) {
    fireTouchEvent(TouchEventType::CANCELLED);
}

}  // namespace engine::ui
