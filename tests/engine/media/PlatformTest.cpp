// Window-side plumbing without a window: pointer input to touches, the fixed-step clock and the
// headless application loop.
#include <filesystem>

#include "MediaTestSupport.h"
#include "engine/audio/AudioEngine.h"
#include "engine/event/EventDispatcher.h"
#include "engine/event/EventListener.h"
#include "engine/event/Touch.h"
#include "engine/platform/sdl/Application.h"
#include "engine/platform/FixedStep.h"
#include "engine/platform/sdl/InputMapper.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"

namespace engine::testing {
namespace {

// Feeds hand-made SDL events and elapsed times to the input mapper, the step clock and the
// application, so that no visible window or real waiting is needed. The input tests pass events to
// InputMapper, run a frame and then read the touches that a listener on the scene has put in
// `seen`. The clock test compares the number of frames due after each advance with a table. The
// application tests start a whole Application headless and watch the director's frame count, the
// screenshots written and the background changes gathered in `changes`.
struct SeenTouch {
    char phase;
    int id;
    Vec2 location;
};

// Records every touch phase reaching a full-screen listener.
class InputTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Scene* scene = Scene::create();
        director().runWithScene(scene);
        auto* listener = EventListenerTouchOneByOne::create();
        // Builds one callback per phase. The inner lambda copies `phase`, because the outer
        // parameter is gone by the time a touch arrives. Began is written out separately since it
        // has to return a bool.
        auto record = [this](char phase) {
            return [this, phase](Touch* t, Event*) { seen.push_back({phase, t->getId(), t->getLocation()}); };
        };
        listener->onTouchBegan = [this](Touch* t, Event*) {
            seen.push_back({'B', t->getId(), t->getLocation()});
            return true;
        };
        listener->onTouchMoved = record('M');
        listener->onTouchEnded = record('E');
        listener->onTouchCancelled = record('C');
        director().getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, scene);
        runFrames(1);
    }
    // SDL_Event is a union, so the coordinates must go into the member that matches the type.
    // `button` has no effect on a motion event, and zeroing the rest leaves `which` at 0, an
    // ordinary mouse.
    static SDL_Event mouse(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT) {
        SDL_Event e{};
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            e.motion.x = x, e.motion.y = y;
        } else {
            e.button.x = x, e.button.y = y, e.button.button = button;
        }
        return e;
    }
    // SDL gives finger positions as fractions of the window from 0 to 1, measured from the top
    // left, not as pixels.
    static SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.fingerId = id, e.tfinger.x = x, e.tfinger.y = y;
        return e;
    }
    // In order of arrival and not cleared between frames, so the tests can index into it and count
    // totals.
    std::vector<SeenTouch> seen;
    // GoogleTest builds a new fixture for each test, so held buttons and finger ids do not carry
    // over.
    InputMapper input;
};

// A HiDPI window of 360 × 640 logical pixels with a 720 × 1280 drawable, showing a 320 × 480
// design: scale 2.25, letterboxed by 100-pixel bars above and below.
TEST_F(InputTest, MouseInWindowPixelsArrivesInDesignUnitsUnderLetterboxing) {
    // The view works in drawable pixels while the mouse reports logical ones, so the mapper needs
    // both sizes to convert between them.
    director().getView().setFrameSize({720, 1280});
    input.setWindowGeometry({360, 640}, {720, 1280});
    // The rows are one gesture and depend on their order: the press starts the touch that the
    // motions move and the release ends. For (0, 50), doubling gives drawable y 100, which is just
    // where the top bar ends; design y grows upwards, so that is 480. For (360, 590), x is 720 /
    // 2.25 = 320 and y is (1180 - 100) / 2.25 = 480 down from the top, so 0.
    const struct {
        SDL_Event event;
        char phase;
        Vec2 design;
    } cases[] = {
        {mouse(SDL_MOUSEBUTTONDOWN, 180, 320), 'B', {160, 240}},  // the middle
        {mouse(SDL_MOUSEMOTION, 0, 50), 'M', {0, 480}},           // top-left corner of the design
        {mouse(SDL_MOUSEMOTION, 360, 590), 'M', {320, 0}},        // bottom-right
        {mouse(SDL_MOUSEBUTTONUP, 90, 320), 'E', {80, 240}},
    };
    for (const auto& c : cases) {
        EXPECT_TRUE(input.handleEvent(c.event, director()));
        runFrames(1);
        ASSERT_FALSE(seen.empty());
        EXPECT_EQ(seen.back().phase, c.phase);
        EXPECT_EQ(seen.back().id, InputMapper::MOUSE_FINGER);
        EXPECT_NEAR(seen.back().location.x, c.design.x, 0.01f);
        EXPECT_NEAR(seen.back().location.y, c.design.y, 0.01f);
    }
    // The loop looks only at the newest touch, so a doubled one would show up only in this total.
    EXPECT_EQ(seen.size(), 4u);
}

TEST_F(InputTest, OnlyTheLeftButtonTouchesAndMotionCountsWhileItIsDown) {
    input.setWindowGeometry({640, 960}, {640, 960});
    // No button is down yet, so there is no touch for this motion to move.
    input.handleEvent(mouse(SDL_MOUSEMOTION, 10, 10), director());
    input.handleEvent(mouse(SDL_MOUSEBUTTONDOWN, 10, 10, SDL_BUTTON_RIGHT), director());
    // A left press like any other except for `which`. The finger also sends its own finger event,
    // so taking this copy as well would make two touches of one.
    SDL_Event synthetic = mouse(SDL_MOUSEBUTTONDOWN, 10, 10);
    synthetic.button.which = SDL_TOUCH_MOUSEID;  // SDL's copy of a screen finger
    input.handleEvent(synthetic, director());
    SDL_Event key{};
    // A key is not pointer input, and the false result tells the caller that the mapper did not
    // take it.
    key.type = SDL_KEYDOWN;
    EXPECT_FALSE(input.handleEvent(key, director()));
    runFrames(1);
    EXPECT_TRUE(seen.empty());
}

TEST_F(InputTest, ScreenFingersGetSmallIdsAndFocusLossCancelsThem) {
    input.setWindowGeometry({320, 480}, {640, 960});
    // Fractions do not depend on the window's scale: (0.25, 0.75) is 0.25 × 320 = 80 across and,
    // counted from the bottom, 0.25 × 480 = 120 up.
    input.handleEvent(finger(SDL_FINGERDOWN, 901, 0.5f, 0.5f), director());
    input.handleEvent(finger(SDL_FINGERDOWN, 902, 0.25f, 0.75f), director());
    input.handleEvent(finger(SDL_FINGERUP, 901, 0.5f, 0.5f), director());
    input.handleEvent(finger(SDL_FINGERDOWN, 903, 0.1f, 0.1f), director());  // reuses id 1
    runFrames(1);
    // Two presses, a lift and a third press. SDL's own ids are replaced by small numbers from 1;
    // lifting 901 frees number 1 while 902 keeps 2.
    ASSERT_EQ(seen.size(), 4u);
    EXPECT_EQ(seen[0].id, 1);
    EXPECT_EQ(seen[1].id, 2);
    EXPECT_EQ(seen[3].id, 1);
    EXPECT_NEAR(seen[1].location.x, 80, 0.01f);
    EXPECT_NEAR(seen[1].location.y, 120, 0.01f);
    // Fingers 902 and 903 are still down and get a cancel each. Finger 901 has already ended and
    // must not get another, hence six in all.
    input.cancelAll(director());
    runFrames(1);
    ASSERT_EQ(seen.size(), 6u);
    EXPECT_EQ(seen[4].phase, 'C');
    EXPECT_EQ(seen[5].phase, 'C');
}

TEST(FixedStepTest, RunsWholeFramesAndDropsStalls) {
    const double f = 1.0 / 60;
    struct Case {
        std::vector<double> elapsed;
        std::vector<int> due;
    };
    // Time short of a frame is carried over: 2.5 frames run two and keep a half, which the next
    // half completes. After the 10 second stall a single further frame gives 1, so no backlog is
    // left. Negative time runs nothing and leaves no debt, or the next frame would give 0.
    const Case cases[] = {
        {{f}, {1}},
        {{f / 2, f / 2, f / 2}, {0, 1, 0}},
        {{2.5 * f, 0.5 * f}, {2, 1}},
        {{10.0, f}, {4, 1}},  // a stall: four frames, the rest dropped
        {{-1, f}, {0, 1}},
    };
    for (const Case& c : cases) {
        // A new clock for each case, so no remainder leaks into the next; 4 is the most frames one
        // advance may return.
        FixedStep step(f, 4);
        for (size_t i = 0; i < c.elapsed.size(); ++i) EXPECT_EQ(step.advance(c.elapsed[i]), c.due[i]) << c.elapsed[i];
    }
}

class HeadlessApplicationTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        useHeadlessDrivers();
    }
    // Starts `app` headless, with every change of background it reports kept in `changes`.
    void initTellingBackground(Application& app) {
        AppConfig config;
        config.headless = true;
        // `app` is a local of the test body and the fixture outlives it, so the captured `this`
        // stays valid while the application exists.
        config.onBackgroundChanged = [this](bool background) { changes.push_back(background); };
        ASSERT_TRUE(app.init(config));
    }
    ScratchDir dir;
    std::vector<bool> changes;
};

TEST_F(HeadlessApplicationTest, RunsOneLogicFramePerCallAndScreenshotsOnRequest) {
    Application app;
    AppConfig config;
    config.headless = true;
    config.windowWidth = 320;
    config.windowHeight = 480;
    ASSERT_TRUE(app.init(config));
    EXPECT_EQ(director().getView().getFrameSize(), Size(320, 480));
    EXPECT_TRUE(AudioEngine::shared().isReady());
    Scene* scene = Scene::create();
    scene->addChild(LayerColor::create({0, 0, 255, 255}));
    director().runWithScene(scene);

    // Compared as a difference, so the test does not depend on how many frames ran before.
    const uint64_t before = director().getTotalFrames();
    int calls = 0;
    // The callback returns false on its fifth call, yet five frames are counted: the loop runs a
    // frame first and asks afterwards. Asking first would give four.
    app.run([&] { return ++calls < 5; });
    EXPECT_EQ(director().getTotalFrames() - before, 5u);
    EXPECT_EQ(director().getRenderer()->getDrawnTriangleCount(), 0u);  // nobody looked

    // This only places the request; the next runFrame writes the file. takeScreenshotNow writes at
    // once and returns whether it succeeded.
    app.requestScreenshot(dir.file("next.png"));
    app.runFrame();
    EXPECT_TRUE(std::filesystem::exists(dir.file("next.png")));
    const uint64_t frames = director().getTotalFrames();
    EXPECT_TRUE(app.takeScreenshotNow(dir.file("now.png")));
    EXPECT_EQ(director().getTotalFrames(), frames);  // no logic frame ran for it
    // Reading the file back shows that it holds the drawn scene and not merely that it exists;
    // (160, 240) is the middle of the 320 × 480 frame.
    Image* now = Image::createWithImageFile(dir.file("now.png"));
    ASSERT_NE(now, nullptr);
    EXPECT_TRUE(near(now->pixelAt(160, 240), BLUE));
    // A path that cannot be written must come back as false.
    EXPECT_FALSE(app.takeScreenshotNow("/nonexistent-dir/x.png"));
}

TEST_F(HeadlessApplicationTest, BackgroundPausesAndQuitEndsTheLoop) {
    Application app;
    initTellingBackground(app);
    // A minimised window, a hidden one (a browser's hidden tab) and a phone app sent away.
    const auto window = [](Uint8 what) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = what;
        return e;
    };
    const auto appEvent = [](Uint32 type) {
        SDL_Event e{};
        e.type = type;
        return e;
    };
    const std::pair<SDL_Event, SDL_Event> awayAndBack[] = {
        {window(SDL_WINDOWEVENT_MINIMIZED), window(SDL_WINDOWEVENT_RESTORED)},
        {window(SDL_WINDOWEVENT_HIDDEN), window(SDL_WINDOWEVENT_SHOWN)},
        {appEvent(SDL_APP_WILLENTERBACKGROUND), appEvent(SDL_APP_DIDENTERFOREGROUND)},
    };
    // One application goes through all the pairs, so each must return it fully to the foreground
    // before the next begins.
    for (const auto& [away, back] : awayAndBack) {
        changes.clear();
        app.handleEvent(away);
        app.handleEvent(away);  // once is enough
        EXPECT_TRUE(app.isInBackground());
        app.handleEvent(back);
        EXPECT_FALSE(app.isInBackground());
        EXPECT_EQ(changes, (std::vector<bool>{true, false})) << away.type;
    }
    SDL_Event e{};
    e.type = SDL_QUIT;
    app.handleEvent(e);
    // The quit comes before run() is called. Without a callback to stop it, the loop can end here
    // only by noticing that quit.
    EXPECT_EQ(app.run(), 0);  // returns at once
    EXPECT_TRUE(app.isQuitting());
}

// A page's cover (a phone held sideways) keeps the program in the background however its window
// comes and goes; it comes back only once both the window is shown and the cover is gone.
TEST_F(HeadlessApplicationTest, AHoldKeepsTheBackgroundUntilTheWindowIsBackToo) {
    Application app;
    initTellingBackground(app);
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    // One event is reused with a new code each time, which works because handleEvent is called at
    // once.
    auto window = [&](Uint8 what) {
        e.window.event = what;
        app.handleEvent(e);
    };
    // Two separate reasons can keep the program in the background, the hold and the hidden window,
    // and either is enough. The steps go: hold; both; hold; both; hidden window; neither. Only the
    // first and last of these change the state, so the callback reports just true and then false.
    app.holdInBackground(true);
    EXPECT_TRUE(app.isInBackground());
    window(SDL_WINDOWEVENT_HIDDEN);
    window(SDL_WINDOWEVENT_SHOWN);  // the tab is back, the phone still sideways
    EXPECT_TRUE(app.isInBackground());
    window(SDL_WINDOWEVENT_HIDDEN);
    app.holdInBackground(false);  // upright again, in a hidden tab
    EXPECT_TRUE(app.isInBackground());
    window(SDL_WINDOWEVENT_SHOWN);
    EXPECT_FALSE(app.isInBackground());
    EXPECT_EQ(changes, (std::vector<bool>{true, false}));
}

}  // namespace
}  // namespace engine::testing
