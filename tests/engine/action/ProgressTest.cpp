/*
 * Runs progress actions on a bar timer built around an empty sprite, and reads the percentage back
 * after set numbers of frames. The fixture enters the bar before each test and takes it down
 * before its base. The last test uses the plain node instead.
 */
#include <gtest/gtest.h>

#include "ActionTestSupport.h"
#include "engine/action/Actions.h"
#include "engine/scene/ProgressTimer.h"
#include "engine/scene/Sprite.h"

namespace engine {
namespace {

using testing::ActionTest;

class Progressing : public ActionTest {
protected:
    void SetUp() override {
        ActionTest::SetUp();
        bar = ProgressTimer::create(Sprite::create());
        ASSERT_NE(bar, nullptr);
        bar->setType(ProgressTimer::Type::BAR);
        bar->onEnter();
    }
    void TearDown() override {
        bar->onExit();
        bar->cleanup();
        bar.reset();
        ActionTest::TearDown();
    }
    RefPtr<ProgressTimer> bar;
};

TEST_F(Progressing, ProgressToRunsFromTheCurrentPercentage) {
    bar->setPercentage(20);
    bar->runAction(ProgressTo::create(1, 80));
    stepFrames(30);
    // Halfway from 20 to 80 is 20 + 60 / 2 = 50.
    EXPECT_NEAR(bar->getPercentage(), 50, 1e-3);
    stepFrames(30);
    EXPECT_EQ(bar->getPercentage(), 80);
}

TEST_F(Progressing, ProgressFromToAndItsReverse) {
    RefPtr<ProgressFromTo> drain = ProgressFromTo::create(0.5f, 100, 0);
    bar->runAction(Sequence::create(drain->clone(), drain->reverse()));
    stepFrames(30);
    EXPECT_NEAR(bar->getPercentage(), 0, 1e-3);  // the way back has just begun
    stepFrames(30);
    // The drain runs from 100 to 0, so its reverse has to finish back on 100.
    EXPECT_EQ(bar->getPercentage(), 100);
}

TEST_F(Progressing, OnAPlainNodeItOnlyTakesItsTime) {
    node->runAction(ProgressTo::create(0.5f, 80));
    // Half a second is 30 frames, even though there is no percentage to change.
    EXPECT_EQ(framesUntilIdle(), 30);
}

}  // namespace
}  // namespace engine
