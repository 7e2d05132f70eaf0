/*
 * Runs Blink on a node that logs its visibility changes, then compares the log with the expected
 * flips. The fixture enters the probe itself and takes it down again before its base does. Frames
 * are stepped by hand, sixty to the second.
 */
#include <gtest/gtest.h>

#include <vector>

#include "ActionTestSupport.h"
#include "engine/action/Actions.h"

namespace engine {
namespace {

using testing::ActionTest;

// Records every change of visibility.
class VisibilityProbe : public Node {
public:
    static VisibilityProbe* create() {
        return static_cast<VisibilityProbe*>((new VisibilityProbe())->autorelease());
    }
    // Compares before calling the base, because afterwards isVisible() would already give the new
    // value. Setting the same value again leaves no entry.
    void setVisible(bool visible) override {
        if (visible != isVisible()) changes.push_back(visible);
        Node::setVisible(visible);
    }
    std::vector<bool> changes;
};

class Blinking : public ActionTest {
protected:
    void SetUp() override {
        ActionTest::SetUp();
        probe = VisibilityProbe::create();
        probe->onEnter();
    }
    void TearDown() override {
        probe->onExit();
        probe->cleanup();
        probe.reset();
        ActionTest::TearDown();
    }
    RefPtr<VisibilityProbe> probe;
};

TEST_F(Blinking, BlinksTheAskedNumberOfTimesAndEndsVisible) {
    probe->runAction(Blink::create(1, 5));
    stepFrames(1);
    EXPECT_FALSE(probe->isVisible());  // a blink starts by hiding
    stepFrames(59);
    // Five blinks make ten changes, a hide and a show for each.
    EXPECT_EQ(probe->changes,
              (std::vector<bool>{false, true, false, true, false, true, false, true, false, true}));
    EXPECT_TRUE(probe->isVisible());
    EXPECT_EQ(probe->getNumberOfRunningActions(), 0u);
}

TEST_F(Blinking, StoppedMidBlinkRestoresVisibility) {
    probe->runAction(Blink::create(1, 2))->setTag(9);
    stepFrames(5);
    ASSERT_FALSE(probe->isVisible());
    // Stopped while hidden, so it is the stop that has to bring the node back.
    probe->stopActionByTag(9);
    EXPECT_TRUE(probe->isVisible());
}

TEST_F(Blinking, ZeroBlinksLeaveTheNodeAlone) {
    probe->runAction(Blink::create(0.5f, 0));
    stepFrames(30);
    EXPECT_TRUE(probe->changes.empty());
}

TEST_F(Blinking, HiddenNodeBlinksIntoViewAndEndsHidden) {
    probe->setVisible(false);
    // Drops the entry made by hiding the node above, so that only the blink's own changes are
    // compared.
    probe->changes.clear();
    probe->runAction(Blink::create(0.5f, 3));
    stepFrames(30);
    EXPECT_EQ(probe->changes, (std::vector<bool>{true, false, true, false, true, false}));
    EXPECT_FALSE(probe->isVisible());
}

}  // namespace
}  // namespace engine
