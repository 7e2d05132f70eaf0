/*
 * Tests the dialog that offers the answer for gems or for a free video and gives up after five
 * seconds. The dialog reports to a delegate that only counts, and the central rule is that one
 * dialog gives one answer, whichever of gem, video or timeout comes first. Touches are passed
 * straight to touchButtonEvent, and time passes through runFrames at 60 frames a second. The gem
 * balance is a global, which the fixture saves and restores.
 */
#include <gtest/gtest.h>

#include <vector>

#include "GameTestSupport.h"
#include "engine/platform/ImageDecoder.h"
#include "engine/scene/Scene.h"
#include "game/app/AppGeometry.h"
#include "game/app/GlobalConstant.h"
#include "game/popups/AskShowAnswerDelegate.h"
#include "game/popups/AskShowAnswerLayer.h"

namespace {

using TouchEventType = engine::ui::Widget::TouchEventType;

// The sum in answers() is what the tests compare with 1, so a second report through a different
// callback is caught too.
struct RecordingDelegate : AskShowAnswerDelegate {
    std::vector<int> gems;
    int videos = 0;
    int timeOuts = 0;
    void onSelectedUsingGem(int cost) override { gems.push_back(cost); }
    void onSelectedViewFreeVideo() override { ++videos; }
    void onTimeOut() override { ++timeOuts; }
    int answers() const { return static_cast<int>(gems.size()) + videos + timeOuts; }
};

class AskShowAnswerLayerTest : public game::testing::SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        savedGems = GlobalConstant::totalGem;
        engine::installImageDecoder();
        applyResourceSearchPaths(OVIVOLLEY_TEST_RESOURCES);
        scene = engine::Scene::create();
        director().runWithScene(scene);
        runFrames(1);
    }
    void TearDown() override {
        GlobalConstant::totalGem = savedGems;
        SceneTest::TearDown();
    }
    // Once added, the dialog is held by the scene, so the returned pointer is good only while it
    // stays there, unless the test retains it.
    AskShowAnswerLayer* show(int cost, bool offerVideo) {
        AskShowAnswerLayer* dialog = AskShowAnswerLayer::create(&delegate, cost, offerVideo);
        scene->addChild(dialog, 200);
        return dialog;
    }
    // Looks at direct children only, which is where show() puts the dialog.
    bool isShown() const {
        for (engine::Node* child : scene->getChildren())
            if (dynamic_cast<AskShowAnswerLayer*>(child)) return true;
        return false;
    }

    int savedGems = 0;
    engine::Scene* scene = nullptr;
    RecordingDelegate delegate;
};

// The gem button is enabled when the balance covers the cost, equality included: 10 for 10 passes,
// 9 does not. With a video on offer it sits at half the panel height above the video button at
// 0.2; alone it moves down to 0.4.
TEST_F(AskShowAnswerLayerTest, ButtonsFollowTheBalanceAndTheVideoFlag) {
    struct Case {
        int balance;
        int cost;
        bool offerVideo;
        bool gemEnabled;
        float gemY;  // share of the panel height
    };
    const Case cases[] = {
        {9, 10, true, false, 0.5f},
        {10, 10, true, true, 0.5f},
        {100, 80, false, true, 0.4f},
        {0, 160, false, false, 0.4f},
    };
    for (const Case& c : cases) {
        GlobalConstant::totalGem = c.balance;
        AskShowAnswerLayer* dialog = show(c.cost, c.offerVideo);
        SCOPED_TRACE(testing::Message() << "balance " << c.balance << " cost " << c.cost);
        EXPECT_EQ(dialog->getGemButton()->isEnabled(), c.gemEnabled);
        const float panelHeight = dialog->getPanel()->getContentSize().height;
        // With a height of 0 every expected position would be 0 and the checks below would prove
        // nothing.
        ASSERT_GT(panelHeight, 0);
        EXPECT_FLOAT_EQ(dialog->getGemButton()->getPositionY(), panelHeight * c.gemY);
        EXPECT_EQ(dialog->getFreeVideoButton() != nullptr, c.offerVideo);
        if (c.offerVideo) {
            EXPECT_FLOAT_EQ(dialog->getFreeVideoButton()->getPositionY(), panelHeight * 0.2f);
        }
        dialog->removeFromParent();
    }
}

TEST_F(AskShowAnswerLayerTest, TimesOutOnceAfterFiveSeconds) {
    show(10, true);
    // 295 frames end just short of the 300 that make five seconds, and the next 10 cross the line.
    runFrames(60 * 5 - 5);
    EXPECT_EQ(delegate.timeOuts, 0);
    EXPECT_TRUE(isShown());
    runFrames(10);
    EXPECT_EQ(delegate.timeOuts, 1);
    EXPECT_FALSE(isShown());
    runFrames(120);
    EXPECT_EQ(delegate.answers(), 1);
}

// Pressing down is no answer yet; lifting the finger is. The first answer takes the dialog out of
// the scene, and whatever arrives later, another button or the timeout, must be ignored.
TEST_F(AskShowAnswerLayerTest, AChoiceAnswersOnceAndStopsTheCountdown) {
    GlobalConstant::totalGem = 50;
    AskShowAnswerLayer* dialog = show(20, true);
    runFrames(10);
    engine::ui::Button* gem = dialog->getGemButton();
    engine::ui::Button* video = dialog->getFreeVideoButton();
    // Leaving the scene drops the scene's reference, and without this one the two calls after the
    // choice could reach a destroyed object. The release below balances it.
    dialog->retain();  // the test still holds it after it leaves the scene
    dialog->touchButtonEvent(gem, TouchEventType::BEGAN);
    EXPECT_EQ(delegate.answers(), 0);
    dialog->touchButtonEvent(gem, TouchEventType::ENDED);
    // A second finger lifted in the same frame must not answer again.
    dialog->touchButtonEvent(video, TouchEventType::ENDED);
    dialog->timeoutShowDialog();
    dialog->release();
    EXPECT_EQ(delegate.gems, std::vector<int>{20});
    EXPECT_EQ(delegate.answers(), 1);
    EXPECT_FALSE(isShown());
    // Six seconds outlast the countdown, so a timer still running would show up as a second
    // answer.
    runFrames(6 * 60);
    EXPECT_EQ(delegate.answers(), 1);
}

TEST_F(AskShowAnswerLayerTest, TheVideoButtonAsksForTheVideo) {
    AskShowAnswerLayer* dialog = show(40, true);
    dialog->touchButtonEvent(dialog->getFreeVideoButton(), TouchEventType::ENDED);
    EXPECT_EQ(delegate.videos, 1);
    EXPECT_EQ(delegate.answers(), 1);
    EXPECT_FALSE(isShown());
}

}  // namespace
