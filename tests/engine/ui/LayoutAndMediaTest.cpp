/*
 * Covers layouts as touch blockers, backgrounds and clip regions, and the event order of the video
 * and web placeholders. Layout results are read from a tap counter or from the recorded frame. The
 * placeholders collect their events in a local list, and frames have to be run before the delayed
 * ones appear there.
 */
#include <gtest/gtest.h>

#include <vector>

#include "UiTestSupport.h"
#include "engine/ui/UI.h"

namespace engine {
namespace {

using testing::RecordingBackend;
using testing::UiTest;

class LayoutTest : public UiTest {};

TEST_F(LayoutTest, TouchEnabledLayoutSwallowsTouchesInItsBoxOnly) {
    makePicture("btn.png", 40, 20);
    ui::Button* below = ui::Button::create("btn.png");
    below->setPosition(100, 100);
    scene->addChild(below, 1);
    int ended = 0;
    below->addTouchEventListener(
        [&](Ref*, ui::Widget::TouchEventType type) { ended += type == ui::Widget::TouchEventType::ENDED; });

    ui::Layout* cover = ui::Layout::create();
    cover->setContentSize({30, 100});  // covers x 0..30 of the button's 80..120
    // A layout is placed by its lower left corner, so this one spans x 80..110 and y 50..150. A
    // tap at x = 90 hits it first because of its higher z, while x = 115 is past its edge and
    // reaches the button.
    cover->setPosition(80, 50);
    cover->setTouchEnabled(true);
    scene->addChild(cover, 2);

    tap({90, 100});
    EXPECT_EQ(ended, 0);
    tap({115, 100});
    EXPECT_EQ(ended, 1);
}

TEST_F(LayoutTest, DrawsItsBackgroundAndClipsItsChildren) {
    RecordingBackend& frames = recordFrames();
    ui::Layout* layout = ui::Layout::create();
    layout->setContentSize({50, 40});
    layout->setPosition(10, 20);
    layout->setBackGroundColorType(ui::Layout::BackGroundColorType::SOLID);
    layout->setBackGroundColor(Color3B{10, 20, 30});
    layout->setBackGroundColorOpacity(100);
    layout->setClippingEnabled(true);
    scene->addChild(layout);
    runFrames(1);
    ASSERT_EQ(frames.commands.size(), 1u);
    EXPECT_EQ(frames.commands[0].vertices[0].color, (Color4B{10, 20, 30, 100}));
    // The corner opposite the origin: 10 + 50 and 20 + 40.
    EXPECT_EQ(frames.commands[0].vertices[3].position, (Vec2{60, 60}));
    ASSERT_FALSE(frames.clips.empty());
    EXPECT_EQ(frames.clips[0], (Rect{10, 20, 50, 40}));
}

class MediaPlaceholderTest : public UiTest {};

TEST_F(MediaPlaceholderTest, VideoCompletesShortlyAfterPlayFailsWithoutASourceAndStopsOnRequest) {
    using Event = ui::VideoPlayer::EventType;
    ui::VideoPlayer* video = ui::VideoPlayer::create();
    video->setContentSize({200, 120});
    scene->addChild(video);
    std::vector<Event> events;
    video->addEventListener([&](Ref*, Event type) { events.push_back(type); });

    video->play();
    runFrames(1);
    // Without a file name, PLAYING is not reported at all.
    EXPECT_EQ(events, (std::vector<Event>{Event::FAILED}));

    events.clear();
    video->setFileName("intro.mp4");
    EXPECT_EQ(video->getCaption(), "video: intro.mp4");
    video->play();
    EXPECT_TRUE(video->isPlaying());
    // Converts the duration to frames at 60 per second; the two extra frames leave room for the
    // rounding down in the cast.
    runFrames(static_cast<int>(ui::VideoPlayer::PLACEHOLDER_SECONDS * 60) + 2);
    EXPECT_FALSE(video->isPlaying());
    EXPECT_EQ(events, (std::vector<Event>{Event::PLAYING, Event::COMPLETED}));

    events.clear();
    video->play();
    video->stop();
    // Stopping must also cancel the pending completion, so these frames may not add COMPLETED.
    runFrames(60);
    EXPECT_EQ(events, (std::vector<Event>{Event::PLAYING, Event::STOPPED}));
}

TEST_F(MediaPlaceholderTest, WebViewNamesItsPageAndReportsTheLoadNextFrame) {
    using Event = ui::WebView::EventType;
    ui::WebView* web = ui::WebView::create();
    web->setContentSize({200, 120});
    scene->addChild(web);
    std::vector<Event> events;
    web->addEventListener([&](Ref*, Event type) { events.push_back(type); });

    web->loadURL("");
    web->loadURL("https://example.org/news");
    EXPECT_EQ(web->getCaption(), "web: https://example.org/news");
    // The listener is not called from inside loadURL, so a caller may finish its own set-up first.
    EXPECT_TRUE(events.empty());
    runFrames(2);
    // Two loads were requested, yet a single event arrives, even with a spare frame run.
    EXPECT_EQ(events, (std::vector<Event>{Event::FINISHED_LOADING}));
}

}  // namespace
}  // namespace engine
