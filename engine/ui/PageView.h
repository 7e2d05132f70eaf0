#pragma once

#include <sys/types.h>

#include <functional>

#include "engine/ui/DragTracker.h"
#include "engine/ui/Layout.h"

namespace engine::ui {

// Pages side by side, one shown at a time, clipped to the view's box. Each page is a Layout
// resized to the view. A horizontal swipe turns the page: a drag of more than a sixth of the
// width, or a quick flick, goes to the next or previous page; anything shorter springs back.
// A swipe that starts on a button of a page turns the page and cancels the button's press.
// TURNING is raised whenever the current page index changes, by touch or from code, as the
// turn starts.
class PageView : public Layout {
public:
    enum class EventType { TURNING = 0 };
    using EventCallback = std::function<void(Ref* sender, EventType type)>;

    static constexpr float TURN_DURATION = 0.3f;
    static constexpr float TURN_FRACTION = 1.0f / 6;  // of the width, to turn by dragging
    static constexpr float FLICK_DISTANCE = 20;       // units, to turn by a quick swipe
    static constexpr double FLICK_TIME = 0.25;        // seconds

    static PageView* create();
    bool init() override;

    void addPage(Layout* page);
    void insertPage(Layout* page, ssize_t index);
    void removePage(Layout* page);
    void removePageAtIndex(ssize_t index);
    void removeAllPages();
    const RefVector<Layout>& getPages() const { return _pages; }
    Layout* getPage(ssize_t index) const;

    // -1 without pages.
    ssize_t getCurrentPageIndex() const { return _currentIndex; }
    // Slides there over TURN_DURATION.
    void scrollToPage(ssize_t index);
    // Jumps there at once.
    void setCurrentPageIndex(ssize_t index);
    bool isScrolling() const { return _animating || _drag.scrolling; }

    void addEventListener(EventCallback callback) { _eventCallback = std::move(callback); }

    void setContentSize(const Size& size) override;
    std::string getDescription() const override { return "PageView"; }
    void update(float dt) override;

    PageView() = default;

protected:
    void onPressed(Touch* touch) override;
    void onDragged(Touch* touch) override;
    void onReleasedInside(Touch* touch) override;
    void onPressCancelled(Touch* touch) override;
    bool interceptTouch(TouchEventType type, Widget* descendant, Touch* touch) override;

private:
    void beginDrag(Touch* touch);
    void dragTo(Touch* touch);
    void endDrag();
    ssize_t pageAfterDrag() const;
    float restingX(ssize_t index) const;
    void layoutPages();
    void changeCurrentIndex(ssize_t index);
    void jumpToCurrent();
    void slideToCurrent();

    Node* _container = nullptr;  // child holding the pages side by side
    RefVector<Layout> _pages;
    ssize_t _currentIndex = -1;
    EventCallback _eventCallback;

    DragTracker _drag;
    float _dragBaseX = 0;  // container x when the drag began
    bool _animating = false;
    float _animationFrom = 0, _animationTo = 0, _animationElapsed = 0;
};

}  // namespace engine::ui
