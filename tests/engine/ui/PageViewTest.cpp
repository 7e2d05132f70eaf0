/*
 * Checks a paged view by sending it touches and calls, then comparing the current index, the
 * container's offset and the events recorded. The fixture puts three pages with a button each into
 * the scene; button listeners fill buttonEvents and the view's own listener fills turns, so a test
 * can tell who got a touch. Turns are animated, which is why tests run frames before they read a
 * resting offset.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "UiTestSupport.h"
#include "engine/ui/Button.h"
#include "engine/ui/PageView.h"

namespace engine {
namespace {

using testing::UiTest;
using ui::Button;
using ui::Layout;
using ui::PageView;

// Three pages in a 200 × 100 view whose lower-left corner is at (60, 100); each page has a
// button at its centre, so page 0's is at (160, 150) on screen.
class PageViewTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        makePicture("icon.png", 40, 40);
        pages = PageView::create();
        pages->setContentSize({200, 100});
        pages->setPosition(60, 100);
        scene->addChild(pages);
        for (int i = 0; i < 3; ++i) {
            Layout* page = Layout::create();
            Button* button = Button::create("icon.png");
            button->setPosition(100, 50);
            button->addTouchEventListener([this, i](Ref*, ui::Widget::TouchEventType type) {
                // Packs page and event type into one number: page 1 with type 2 gives 12. A press
                // shows as 0, a release inside as 2 and a cancel as 3.
                buttonEvents.push_back(i * 10 + static_cast<int>(type));
            });
            page->addChild(button);
            pages->addPage(page);
        }
        pages->addEventListener(
            [this](Ref*, PageView::EventType) { turns.push_back(pages->getCurrentPageIndex()); });
    }

    // Takes off the view's own left edge at 60, so the result is 0 on page 0, -200 on page 1 and
    // -400 on page 2.
    float containerX() const { return pages->getPage(0)->convertToWorldSpace({0, 0}).x - 60; }
    // Lets the turn animation finish.
    static void settle() { runFrames(20); }

    PageView* pages = nullptr;
    std::vector<int> buttonEvents;
    std::vector<ssize_t> turns;
};

TEST_F(PageViewTest, PagesAreLaidSideBySideAtTheViewsSize) {
    ASSERT_EQ(pages->getPages().size(), 3u);
    EXPECT_EQ(pages->getCurrentPageIndex(), 0);
    EXPECT_EQ(pages->getPage(2)->getContentSize(), (Size{200, 100}));
    EXPECT_EQ(pages->getPage(2)->getPosition(), (Vec2{400, 0}));
}

TEST_F(PageViewTest, SwipeTurnsOrSnapsBackByDistanceOrSpeed) {
    struct Case {
        const char* what;
        Vec2 from, to;
        int steps;  // one frame each
        ssize_t page;
    };
    const Case cases[] = {
        {"slow long swipe left", {230, 120}, {170, 120}, 30, 1},
        {"slow short drag left", {230, 120}, {205, 120}, 30, 1},
        {"flick left", {230, 120}, {205, 120}, 3, 2},
        {"swipe left past the last page", {230, 120}, {100, 120}, 30, 2},
        {"slow long swipe right", {100, 120}, {160, 120}, 30, 1},
        {"tiny quick drag", {100, 120}, {106, 120}, 2, 1},
    };
    for (const Case& c : cases) {
        // Cases build on each other: each starts on the page the one before it left. At 60 frames
        // a second the slow short drag covers 25 units in half a second and snaps back, while the
        // flick covers the same 25 in 0.05 s and turns.
        drag(line(c.from, c.to, c.steps));
        settle();
        EXPECT_EQ(pages->getCurrentPageIndex(), c.page) << c.what;
        EXPECT_FLOAT_EQ(containerX(), -200.0f * static_cast<float>(c.page)) << c.what;
    }
    // Three of the six cases change the page; snapping back sends no event.
    EXPECT_EQ(turns, (std::vector<ssize_t>{1, 2, 1}));
}

TEST_F(PageViewTest, SwipeStartingOnAButtonTurnsThePageAndCancelsThePress) {
    drag(line({160, 150}, {100, 150}, 30));
    settle();
    EXPECT_EQ(pages->getCurrentPageIndex(), 1);
    // Moves within the scroll threshold still belong to the button; then the page view takes over.
    ASSERT_FALSE(buttonEvents.empty());
    EXPECT_EQ(buttonEvents.front(), 0);
    EXPECT_EQ(buttonEvents.back(), 3);
    EXPECT_EQ(std::count(buttonEvents.begin(), buttonEvents.end(), 2), 0);

    buttonEvents.clear();
    tap({160, 150});
    EXPECT_EQ(buttonEvents, (std::vector<int>{10, 12}));  // now page 1's button
}

TEST_F(PageViewTest, ButtonsOfPagesOutsideTheViewTakeNoTouch) {
    tap({360, 150});  // where page 1's button is drawn, clipped away
    tap({160, 150});
    EXPECT_EQ(buttonEvents, (std::vector<int>{0, 2}));
}

TEST_F(PageViewTest, TurningFromCode) {
    pages->scrollToPage(2);
    // The index names the target at once, while the container still has to travel.
    EXPECT_EQ(pages->getCurrentPageIndex(), 2);
    runFrames(9);  // 0.15 s of 0.3 s: on the way
    EXPECT_LT(containerX(), 0);
    EXPECT_GT(containerX(), -400);
    settle();
    EXPECT_FLOAT_EQ(containerX(), -400);

    pages->setCurrentPageIndex(0);
    EXPECT_FLOAT_EQ(containerX(), 0);
    pages->setCurrentPageIndex(7);  // clamped
    EXPECT_EQ(pages->getCurrentPageIndex(), 2);
    // The current page is the one removed, so the view falls back to page 1 and jumps there
    // without an animation.
    pages->removePageAtIndex(2);
    EXPECT_EQ(pages->getCurrentPageIndex(), 1);
    EXPECT_FLOAT_EQ(containerX(), -200);
    pages->insertPage(Layout::create(), 0);
    EXPECT_EQ(pages->getPages().size(), 3u);
    EXPECT_EQ(pages->getPage(2)->getPosition(), (Vec2{400, 0}));
    // The insertion at the front adds no entry, and the clamped 7 is reported as 2.
    EXPECT_EQ(turns, (std::vector<ssize_t>{2, 0, 2, 1}));
}

}  // namespace
}  // namespace engine
