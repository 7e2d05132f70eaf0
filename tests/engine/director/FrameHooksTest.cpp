#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EngineTestSupport.h"
#include "engine/core/Scheduler.h"
#include "engine/event/EventDispatcher.h"
#include "engine/event/EventListener.h"
#include "engine/event/Touch.h"
#include "engine/scene/Scene.h"
#include "engine/scene/TransitionFade.h"

// What a recorder and a replay rely on in the director's frame: the touch filter sees every
// queued touch in design units and may move or drop it, design touches are dispatched like the
// others, and the after-logic hooks run once a frame after the timers and before the drawing.
namespace engine {
namespace {

using testing::EngineTest;

class FrameHooks : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        scene = Scene::create();
        director().runWithScene(scene);
        runFrames(1);
        auto* listener = EventListenerTouchOneByOne::create();
        listener->onTouchBegan = [this](Touch* t, Event*) {
            seen.push_back("began " + std::to_string(t->getId()) + " " + point(t->getLocation()));
            return true;
        };
        listener->onTouchMoved = [this](Touch* t, Event*) {
            seen.push_back("moved " + point(t->getLocation()));
        };
        listener->onTouchEnded = [this](Touch* t, Event*) {
            seen.push_back("ended " + point(t->getLocation()));
        };
        director().getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, scene);
    }
    void TearDown() override {
        director().setTouchFilter({});
        director().setFrameStartHook({});
        EngineTest::TearDown();
    }
    static std::string point(const Vec2& p) {
        return std::to_string(static_cast<int>(p.x)) + "," + std::to_string(static_cast<int>(p.y));
    }
    Scene* scene = nullptr;
    std::vector<std::string> seen;
};

TEST_F(FrameHooks, TheTouchFilterMovesAndDropsTouchesInDesignUnits) {
    std::vector<std::string> filtered;
    director().setTouchFilter([&](Director::TouchInput& in) {
        filtered.push_back(point(in.location) + (in.queuedInDesign ? " design" : " pixels"));
        if (in.id == 2) return false;  // this finger never reaches anyone
        in.location = in.location + Vec2{1, 1};
        return true;
    });
    director().queueTouch(EventTouch::Phase::BEGAN, 1, {320, 480});  // the frame's centre: design 160,240
    director().queueTouch(EventTouch::Phase::BEGAN, 2, {0, 0});
    director().queueDesignTouch(EventTouch::Phase::MOVED, 1, {10, 20});
    director().queueDesignTouch(EventTouch::Phase::ENDED, 1, {30, 40});
    runFrames(1);
    EXPECT_EQ(filtered,
              (std::vector<std::string>{"160,240 pixels", "0,480 pixels", "10,20 design", "30,40 design"}));
    EXPECT_EQ(seen, (std::vector<std::string>{"began 1 161,241", "moved 11,21", "ended 31,41"}));
}

TEST_F(FrameHooks, AfterLogicHooksRunAfterTheTimersBeforeTheDrawOnceAFrame) {
    std::vector<std::string> order;
    director().getScheduler()->schedule([&](float) { order.push_back("timer"); }, scene, 0, false, "t");
    director().setFrameStartHook([&] { order.push_back("start"); });
    const int first = director().addAfterLogicHook([&] { order.push_back("after 1"); });
    const int second = director().addAfterLogicHook([&] { order.push_back("after 2"); });
    runFrames(1);
    director().removeAfterLogicHook(first);
    runFrames(1);
    director().removeAfterLogicHook(second);
    runFrames(1);
    EXPECT_EQ(order, (std::vector<std::string>{"start", "timer", "after 1", "after 2", "start", "timer",
                                               "after 2", "start", "timer"}));
}

// In a fade's first half the outgoing scene is drawn, then the incoming one.
TEST_F(FrameHooks, TheShownSceneIsTheOneTheFadeDraws) {
    Scene* next = Scene::create();
    director().replaceScene(TransitionFade::create(1.0f, next));
    runFrames(1);
    EXPECT_EQ(director().getShownScene(), scene);
    EXPECT_EQ(director().getTransitionDuration(), 1.0f);
    runFrames(30);
    EXPECT_EQ(director().getShownScene(), next);
    runFrames(30);
    EXPECT_EQ(director().getTransitionDuration(), 0.0f);
    EXPECT_EQ(director().getShownScene(), next);
}

}  // namespace
}  // namespace engine
