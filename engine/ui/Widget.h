#pragma once

#include <functional>
#include <optional>
#include <string>

#include "engine/core/RefPtr.h"
#include "engine/event/EventListener.h"
#include "engine/scene/Node.h"

namespace engine::ui {

// A node that reacts to touches in its box. A touch-enabled widget registers one swallowing
// one-by-one listener with scene-graph priority, so the topmost widget under a finger takes the
// touch and a widget off stage hears nothing.
//
// A touch is taken only when it starts inside the box (and inside every clipping ancestor) while
// the widget and all its ancestors are visible and every widget among them is enabled. The
// listener then hears BEGAN, MOVED for each move, and finally ENDED when the finger lifts inside
// the box or CANCELLED when it lifts outside (or the touch is cancelled). A disabled widget fires
// nothing. A scrolling ancestor may take over a touch a descendant took (`interceptTouch`): the
// descendant then fires CANCELLED and hears no more of that touch.
class Widget : public Node {
public:
    enum class TouchEventType { BEGAN = 0, MOVED = 1, ENDED = 2, CANCELLED = 3 };
    // Where a picture comes from: a file (or, failing that, a sheet frame of that name), or a sheet frame.
    enum class TextureResType { LOCAL = 0, PLIST = 1 };
    using TouchEventCallback = std::function<void(Ref* sender, TouchEventType type)>;

    static Widget* create();
    bool init() override;

    virtual void setEnabled(bool enabled);
    bool isEnabled() const { return _enabled; }
    virtual void setTouchEnabled(bool enabled);
    bool isTouchEnabled() const { return _touchEnabled; }
    void setSwallowTouches(bool swallow);
    bool isSwallowTouches() const { return _swallowTouches; }
    // True while a touch this widget took is held inside it.
    bool isHighlighted() const { return _highlighted; }
    void setHighlighted(bool highlighted);

    // Inside the box in world units, inside every clipping ancestor, and shown (itself and all ancestors).
    virtual bool hitTest(const Vec2& worldPoint) const;
    bool isVisibleInTree() const;
    // Itself and every widget above it enabled.
    bool isEnabledInTree() const;

    void addTouchEventListener(TouchEventCallback callback) { _touchEventCallback = std::move(callback); }

    const Vec2& getTouchBeganPosition() const { return _touchBeganPosition; }
    const Vec2& getTouchMovePosition() const { return _touchMovePosition; }
    const Vec2& getTouchEndPosition() const { return _touchEndPosition; }

    // The world rectangle this widget clips its children to, if it clips.
    virtual std::optional<Rect> getChildClipRectInWorld() const { return std::nullopt; }

    std::string getDescription() const override { return "Widget"; }
    void onEnter() override;

    Widget() = default;

protected:
    ~Widget() override;

    // Touch steps a subclass extends; the base versions fire the touch listener.
    virtual void onPressed(Touch* touch);
    virtual void onDragged(Touch* touch);
    virtual void onReleasedInside(Touch* touch);
    virtual void onPressCancelled(Touch* touch);

    // An ancestor hears the touches its descendants take, nearest ancestor first. Returning true
    // (for MOVED) takes the touch over: from then on its moves and end come here only.
    virtual bool interceptTouch(TouchEventType /*type*/, Widget* /*descendant*/, Touch* /*touch*/) { return false; }

    virtual void onEnabledChanged() {}
    virtual void onHighlightChanged() {}

    void fireTouchEvent(TouchEventType type);
    // The widget's box in world units.
    Rect getWorldBox() const;

private:
    bool handleTouchBegan(Touch* touch, Event* event);
    void handleTouchMoved(Touch* touch, Event* event);
    void handleTouchEnded(Touch* touch, Event* event);
    void handleTouchCancelled(Touch* touch, Event* event);
    // Offers the touch to the ancestors; returns the one that took it over, if any.
    Widget* offerToAncestors(TouchEventType type, Touch* touch);
    void registerTouchListener();
    void unregisterTouchListener();

    bool _enabled = true;
    bool _touchEnabled = false;
    bool _swallowTouches = true;
    bool _highlighted = false;
    TouchEventCallback _touchEventCallback;
    RefPtr<EventListenerTouchOneByOne> _touchListener;
    RefPtr<Widget> _interceptor;  // the ancestor that took over the current touch
    Vec2 _touchBeganPosition, _touchMovePosition, _touchEndPosition;
};

}  // namespace engine::ui
