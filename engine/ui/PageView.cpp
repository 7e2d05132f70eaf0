/*
 * Turns pages by moving one container node that holds them in a row, so the shown page is decided
 * by the container's x alone. Touches arrive either through the press handlers or, when they start
 * on a widget inside a page, through interceptTouch; both feed beginDrag, dragTo and endDrag.
 * Ending a drag picks the target page, announces it, then starts a slide that update carries out.
 * Changes to the page list jump to the resting place instead and stop a running slide.
 */
#include "engine/ui/PageView.h"

#include <algorithm>
#include <cmath>

#include "engine/director/Director.h"
#include "engine/event/Touch.h"

namespace engine::ui {
namespace {

double now() {
    return Director::getInstance()->getElapsedTime();
}

float easeOut(float t) {
    // Cubic ease-out: fast at first, slow at the end. At t = 0.5 it gives 1 - 0.125 = 0.875, and
    // at 1 exactly 1, so a slide ends on its target.
    return 1 - (1 - t) * (1 - t) * (1 - t);
}

}  // namespace

PageView* PageView::create() {
    return createAutoreleased<PageView>();
}

bool PageView::init() {
    if (!Layout::init()) return false;
    _container = Node::create();
    addChild(_container);
    setClippingEnabled(true);
    setTouchEnabled(true);
    scheduleUpdate();
    return true;
}

void PageView::setContentSize(const Size& size) {
    Layout::setContentSize(size);
    // The base initialiser may set a size before the container exists.
    if (_container) layoutPages();
}

Layout* PageView::getPage(ssize_t index) const {
    if (index < 0 || static_cast<size_t>(index) >= _pages.size()) return nullptr;
    return _pages.at(static_cast<size_t>(index));
}

void PageView::addPage(Layout* page) {
    insertPage(page, static_cast<ssize_t>(_pages.size()));
}

void PageView::insertPage(Layout* page, ssize_t index) {
    // A page already in the view is ignored, so no page has two places in the row.
    if (!page || _pages.contains(page)) return;
    // Out-of-range positions go to the nearest end.
    const auto at = static_cast<size_t>(std::clamp<ssize_t>(index, 0, static_cast<ssize_t>(_pages.size())));
    _pages.insert(at, page);
    page->removeFromParentAndCleanup(false);
    _container->addChild(page);
    layoutPages();
    // The first page takes the index from -1 to 0, which raises TURNING.
    if (_currentIndex < 0) changeCurrentIndex(0);
    jumpToCurrent();
}

void PageView::removePage(Layout* page) {
    const std::ptrdiff_t index = _pages.getIndex(page);
    if (index >= 0) removePageAtIndex(index);
}

void PageView::removePageAtIndex(ssize_t index) {
    Layout* page = getPage(index);
    if (!page) return;
    _container->removeChild(page);
    _pages.erase(static_cast<size_t>(index));
    layoutPages();
    // With pages 0 to 2 and the last one current, removing a page gives min(2, 1) = 1. Removing
    // the only page gives -1.
    changeCurrentIndex(std::min(_currentIndex, static_cast<ssize_t>(_pages.size()) - 1));
    jumpToCurrent();
}

void PageView::removeAllPages() {
    for (Layout* page : _pages) _container->removeChild(page);
    _pages.clear();
    changeCurrentIndex(-1);
    jumpToCurrent();
}

void PageView::layoutPages() {
    const Size& size = getContentSize();
    for (size_t i = 0; i < _pages.size(); ++i) {
        Layout* page = _pages.at(i);
        page->setContentSize(size);
        page->setAnchorPoint(Vec2::ANCHOR_BOTTOM_LEFT);
        page->setPosition(size.width * static_cast<float>(i), 0);
    }
}

float PageView::restingX(ssize_t index) const {
    // Page 2 of a view 300 wide rests at x = -600. The index -1 of an empty view counts as 0, so
    // the container rests at the origin.
    return -getContentSize().width * static_cast<float>(std::max<ssize_t>(index, 0));
}

void PageView::changeCurrentIndex(ssize_t index) {
    if (index == _currentIndex) return;
    _currentIndex = index;
    if (_eventCallback) {
        // The listener may drop the last reference to this view or install another listener. The
        // extra reference and the copied callback keep both alive until the call returns.
        RefPtr<PageView> keepAlive(this);
        auto callback = _eventCallback;
        callback(this, EventType::TURNING);
    }
}

void PageView::scrollToPage(ssize_t index) {
    if (_pages.empty()) return;
    changeCurrentIndex(std::clamp<ssize_t>(index, 0, static_cast<ssize_t>(_pages.size()) - 1));
    slideToCurrent();
}

void PageView::setCurrentPageIndex(ssize_t index) {
    if (_pages.empty()) return;
    changeCurrentIndex(std::clamp<ssize_t>(index, 0, static_cast<ssize_t>(_pages.size()) - 1));
    jumpToCurrent();
}

void PageView::jumpToCurrent() {
    _animating = false;
    _container->setPositionX(restingX(_currentIndex));
}

void PageView::slideToCurrent() {
    // The slide starts where the container is now, so it can take over from a drag or from an
    // unfinished slide without a jump.
    _animationFrom = _container->getPositionX();
    _animationTo = restingX(_currentIndex);
    _animationElapsed = 0;
    _animating = _animationFrom != _animationTo;
}

void PageView::update(float dt) {
    if (!_animating) return;
    _animationElapsed += dt;
    // Capped at 1 so that a long frame cannot carry the container past its target.
    const float t = std::min(_animationElapsed / TURN_DURATION, 1.0f);
    _container->setPositionX(_animationFrom + (_animationTo - _animationFrom) * easeOut(t));
    if (t >= 1) _animating = false;
}

// Dragging

void PageView::beginDrag(Touch* touch) {
    _drag.begin(convertToNodeSpace(touch->getLocation()), now());
    _dragBaseX = _container->getPositionX();
}

void PageView::dragTo(Touch* touch) {
    if (!_drag.active) return;
    _drag.moveTo(convertToNodeSpace(touch->getLocation()));
    if (!_drag.scrolling) return;
    // The finger takes over from a slide still running; otherwise update would keep moving the
    // container too.
    _animating = false;
    float x = _dragBaseX + _drag.travel().x;
    // Past the first or last page the strip follows the finger at half speed.
    const float first = restingX(0), last = restingX(static_cast<ssize_t>(_pages.size()) - 1);
    // With the first page resting at 0, a pull to x = 60 shows the strip at 30.
    if (x > first) x = first + (x - first) / 2;
    if (x < last) x = last + (x - last) / 2;
    _container->setPositionX(x);
}

ssize_t PageView::pageAfterDrag() const {
    const float offset =
        _container->getPositionX() - restingX(_currentIndex);  // < 0: dragged towards the next page
    // The flick test uses the finger's travel, not the container's offset, and needs both a short
    // time and enough horizontal distance.
    const bool flick = now() - _drag.startTime <= FLICK_TIME && std::abs(_drag.travel().x) >= FLICK_DISTANCE;
    const float turnDistance = getContentSize().width * TURN_FRACTION;
    ssize_t target = _currentIndex;
    // At width 300 the turn distance is 50, so an offset of -60 goes to the next page. A flick of
    // -30 does too, though the offset is too small by itself. Either way the target moves by one
    // page at most.
    if (offset < -turnDistance || (flick && _drag.travel().x < 0)) ++target;
    if (offset > turnDistance || (flick && _drag.travel().x > 0)) --target;
    return std::clamp<ssize_t>(target, 0, static_cast<ssize_t>(_pages.size()) - 1);
}

void PageView::endDrag() {
    if (!_drag.active) return;
    const bool scrolled = _drag.scrolling;
    // The target is worked out before the drag state is cleared, since it depends on the drag's
    // travel and start time.
    if (scrolled && !_pages.empty()) changeCurrentIndex(pageAfterDrag());
    _drag.end();
    _drag.scrolling = false;
    // The pages are checked again because the TURNING listener may have removed them. A plain tap
    // comes here too, and restarts a slide it landed on.
    if (!_pages.empty()) slideToCurrent();
}

void PageView::onPressed(Touch* touch) {
    Layout::onPressed(touch);
    beginDrag(touch);
}

void PageView::onDragged(Touch* touch) {
    Layout::onDragged(touch);
    dragTo(touch);
}

void PageView::onReleasedInside(Touch* touch) {
    Layout::onReleasedInside(touch);
    endDrag();
}

void PageView::onPressCancelled(Touch* touch) {
    Layout::onPressCancelled(touch);
    endDrag();
}

bool PageView::interceptTouch(TouchEventType type, Widget* /*descendant*/, Touch* touch) {
    switch (type) {
        case TouchEventType::BEGAN:
            beginDrag(touch);
            return false;
        case TouchEventType::MOVED:
            dragTo(touch);
            // Stays false until the drag counts as a scroll, so a small movement leaves the press
            // with the widget under the finger.
            return _drag.scrolling;
        case TouchEventType::ENDED:
        case TouchEventType::CANCELLED:
            endDrag();
            return false;
    }
    return false;
}

}  // namespace engine::ui
