/*
 * Checks who hears a touch, in which order, and when it stops travelling. The fixture puts an
 * empty scene on stage; tests hang listeners on its layers or give them a fixed priority, queue
 * touches and run a frame to deliver them. Listeners made by the fixture's helper write into one
 * list of calls, which the tests compare as a whole. The last test does the same for custom
 * events, which are dispatched directly by name without a frame.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EngineTestSupport.h"
#include "engine/event/EventDispatcher.h"
#include "engine/event/EventListener.h"
#include "engine/event/Touch.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"

namespace engine {
namespace {

using testing::EngineTest;

class TouchDispatch : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        scene = Scene::create();
        director().runWithScene(scene);
        // The scene has to be running before nodes are added, since listeners on nodes off the
        // stage are not called.
        runFrames(1);
    }

    // A listener on `node` that records its name and takes the touch when `takes`.
    EventListenerTouchOneByOne* listen(Node* node, const std::string& name, bool takes, bool swallows) {
        auto* listener = EventListenerTouchOneByOne::create();
        listener->setSwallowTouches(swallows);
        // Name and answer are captured by value because the callback outlives this function's
        // arguments.
        listener->onTouchBegan = [this, name, takes](Touch*, Event*) {
            calls.push_back(name + ".began");
            return takes;
        };
        listener->onTouchEnded = [this, name](Touch*, Event*) { calls.push_back(name + ".ended"); };
        // Without a node the listener is returned unregistered, and the caller adds it with a
        // fixed priority.
        if (node) {
            director().getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, node);
        }
        return listener;
    }

    // A tap at the centre of the 640 × 960 frame.
    void tap() {
        // Both phases are queued before a single frame, so one tap delivers the beginning and then
        // the end in that frame.
        director().queueTouch(EventTouch::Phase::BEGAN, 1, {320, 480});
        director().queueTouch(EventTouch::Phase::ENDED, 1, {320, 480});
        runFrames(1);
    }

    Scene* scene = nullptr;
    std::vector<std::string> calls;
};

TEST_F(TouchDispatch, TopmostDrawnFirstBetweenFixedPriorities) {
    Layer* below = Layer::create();
    Layer* above = Layer::create();
    // The upper layer is added first, so the order of the calls has to come from the z order, not
    // from the order of adding.
    scene->addChild(above, 2);
    scene->addChild(below, 1);
    listen(below, "below", true, false);
    listen(above, "above", true, false);
    // Negative priorities run before the listeners on nodes and positive ones after them.
    director().getEventDispatcher()->addEventListenerWithFixedPriority(listen(nullptr, "first", false, false), -1);
    director().getEventDispatcher()->addEventListenerWithFixedPriority(listen(nullptr, "last", false, false), 1);
    tap();
    // The two fixed listeners decline the touch, so they hear its beginning but not its end.
    EXPECT_EQ(calls, (std::vector<std::string>{"first.began", "above.began", "below.began", "last.began",
                                               "above.ended", "below.ended"}));
}

TEST_F(TouchDispatch, SwallowingTakerHidesTheTouchAndOnlyTakersHearTheEnd) {
    Layer* below = Layer::create();
    Layer* middle = Layer::create();
    Layer* top = Layer::create();
    scene->addChild(below, 1);
    scene->addChild(middle, 2);
    scene->addChild(top, 3);
    listen(below, "below", true, false);
    listen(middle, "middle", true, true);
    listen(top, "top", false, true);  // declines: swallowing only counts for a taker
    tap();
    // The top layer declines, so the touch goes on to the middle one. That one takes and swallows
    // it, so the bottom layer hears nothing.
    EXPECT_EQ(calls, (std::vector<std::string>{"top.began", "middle.began", "middle.ended"}));
}

TEST_F(TouchDispatch, OffStageAndDisabledListenersAreNotCalled) {
    Layer* onStage = Layer::create();
    Layer* offStage = Layer::create();
    // This layer has no parent to hold it, so the test keeps its own reference across the frame
    // and gives it back at the end.
    offStage->retain();
    scene->addChild(onStage);
    listen(offStage, "off", true, false);
    EventListenerTouchOneByOne* disabled = listen(onStage, "disabled", true, false);
    disabled->setEnabled(false);
    listen(onStage, "on", true, false);
    tap();
    EXPECT_EQ(calls, (std::vector<std::string>{"on.began", "on.ended"}));
    offStage->release();
}

TEST_F(TouchDispatch, TouchLocationIsInDesignUnits) {
    Vec2 location;
    auto* listener = EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [&](Touch* touch, Event*) {
        location = touch->getLocation();
        // Declines the touch: only the location at its beginning is wanted.
        return false;
    };
    director().getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, scene);
    // Frame coordinates count down from the top and design coordinates up from the bottom, so
    // pixel row 960 becomes 0.
    director().queueTouch(EventTouch::Phase::BEGAN, 1, {0, 960});  // bottom-left pixel
    runFrames(1);
    EXPECT_NEAR(location.x, 0, 1e-4);
    EXPECT_NEAR(location.y, 0, 1e-4);
}

TEST_F(TouchDispatch, ListenerMayRemoveItselfAndOthersDuringDispatch) {
    Layer* a = Layer::create();
    Layer* b = Layer::create();
    scene->addChild(a, 2);
    scene->addChild(b, 1);
    EventListenerTouchOneByOne* second = listen(b, "b", true, false);
    auto* first = EventListenerTouchOneByOne::create();
    first->onTouchBegan = [&, second](Touch*, Event*) {
        calls.push_back("a.began");
        // The listener on b is next in line for this same touch, so its removal has to take effect
        // within the running dispatch.
        director().getEventDispatcher()->removeEventListener(second);
        a->removeFromParent();  // drops a's own listener while it runs
        return true;
    };
    director().getEventDispatcher()->addEventListenerWithSceneGraphPriority(first, a);
    tap();
    // The callback took the touch by returning true, yet no end is recorded, because its listener
    // left together with its node.
    EXPECT_EQ(calls, (std::vector<std::string>{"a.began"}));
}

TEST_F(TouchDispatch, CustomEventsReachListenersByNameInPriorityOrder) {
    EventDispatcher* dispatcher = director().getEventDispatcher();
    std::vector<std::string> heard;
    int payload = 42;
    auto* late = EventListenerCustom::create("host", [&](EventCustom* e) {
        heard.push_back("late:" + std::to_string(*static_cast<int*>(e->getUserData())));
    });
    // Registered first but with priority 5, so the listener added after it by name still runs
    // earlier.
    dispatcher->addEventListenerWithFixedPriority(late, 5);
    dispatcher->addCustomEventListener("host", [&](EventCustom*) { heard.push_back("early"); });
    dispatcher->addCustomEventListener("other", [&](EventCustom*) { heard.push_back("other"); });
    // The payload travels as a bare pointer to a local. That works because the dispatch calls the
    // listeners before it returns, as the check right below relies on.
    dispatcher->dispatchCustomEvent("host", &payload);
    EXPECT_EQ(heard, (std::vector<std::string>{"early", "late:42"}));
    // Removal goes by event name, so it also takes the listener that was added through the
    // fixed-priority call. The count therefore stays at 2.
    dispatcher->removeCustomEventListeners("host");
    dispatcher->dispatchCustomEvent("host", &payload);
    EXPECT_EQ(heard.size(), 2u);
}

}  // namespace
}  // namespace engine
