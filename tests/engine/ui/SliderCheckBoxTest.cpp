/*
 * Drives a slider and a check box with simulated touches and compares their state, their renderers
 * and the events they send. The pictures have round sizes, so a position on screen converts to a
 * percent by hand. Both widgets report changes made by touch but stay silent when set from code,
 * and the recorded lists prove both halves of that rule.
 */
#include <gtest/gtest.h>

#include <vector>

#include "UiTestSupport.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/Slider.h"

namespace engine {
namespace {

using testing::UiTest;
using ui::CheckBox;
using ui::Slider;

class SliderTest : public UiTest {
protected:
    void SetUp() override {
        // The base set-up comes first because it makes the scene, and the pictures are registered
        // before the slider loads them by name.
        UiTest::SetUp();
        makePicture("track.png", 200, 10);
        makePicture("full.png", 100, 10);
        makePicture("thumb.png", 20, 30);
        // Track x 60..260 at y 95..105; the thumb reaches y 85..115.
        slider = Slider::create();
        slider->loadBarTexture("track.png");
        slider->loadSlidBallTextures("thumb.png", "thumb.png", "");
        slider->loadProgressBarTexture("full.png");
        slider->setPosition(160, 100);
        scene->addChild(slider);
        slider->addEventListener([this](Ref* sender, Slider::EventType type) {
            EXPECT_EQ(sender, slider);
            if (type == Slider::EventType::ON_PERCENTAGE_CHANGED) reported.push_back(slider->getPercent());
        });
    }

    Slider* slider = nullptr;
    std::vector<int> reported;
};

TEST_F(SliderTest, PercentFollowsTheFingerAlongTheTrackClampedAtTheEnds) {
    struct Case {
        float x;
        int percent;
    };
    // The percent is (x - 60) / 2, rounded to the nearest whole number: 134 gives 37, 61 gives 0.5
    // and so 1, and 60.9 gives 0.45 and so 0. Beyond the track, 20 and 300 stop at 0 and 100.
    const Case cases[] = {{60, 0}, {160, 50},  {134, 37}, {260, 100},
                          {20, 0}, {300, 100}, {61, 1},   {60.9f, 0}};
    down({100, 100});
    runFrames(1);
    for (const Case& c : cases) {
        move({c.x, 100});
        runFrames(1);
        EXPECT_EQ(slider->getPercent(), c.percent) << "x = " << c.x;
    }
    up({60, 100});
    runFrames(1);
    // One event per change, none for a move that keeps the percent.
    EXPECT_EQ(reported, (std::vector<int>{20, 0, 50, 37, 100, 0, 100, 1, 0}));
}

TEST_F(SliderTest, ThumbAndFilledPartShowThePercent) {
    slider->setPercent(37);
    // 37 % of the 200-unit track. The fill ends at the same 74 because its 100-pixel picture is
    // stretched to twice its width.
    EXPECT_FLOAT_EQ(slider->getSlidBallRenderer()->getPositionX(), 74);
    Sprite* fill = slider->getProgressBarRenderer();
    // The left 37 % of the filled picture, stretched to the track's length.
    EXPECT_FLOAT_EQ(fill->getTextureRect().size.width, 37);
    EXPECT_FLOAT_EQ(fill->getBoundingBox().getMaxX(), 74);
    slider->setPercent(140);
    EXPECT_EQ(slider->getPercent(), 100);
    EXPECT_TRUE(reported.empty());  // set from code: no event
}

TEST_F(SliderTest, ThumbOutsideTheTrackTakesTouchesButADisabledSliderDoesNot) {
    slider->setPercent(50);
    // The track ends at y 105 and the thumb at 115, so only the thumb can catch this touch.
    // Pressing its centre keeps 50; the move to 210 gives (210 - 60) / 2 = 75.
    down({160, 113});  // above the track, on the thumb
    move({210, 113});
    up({210, 113});
    runFrames(1);
    EXPECT_EQ(slider->getPercent(), 75);

    slider->setEnabled(false);
    tap({100, 100});
    EXPECT_EQ(slider->getPercent(), 75);
    EXPECT_EQ(reported, (std::vector<int>{75}));
}

class CheckBoxTest : public UiTest {};

TEST_F(CheckBoxTest, TogglesOnEachTapEndedInsideAndReportsTheNewState) {
    makePicture("box.png", 30, 30);
    makePicture("tick.png", 20, 20);
    CheckBox* box = CheckBox::create("box.png", "tick.png");
    box->setPosition(50, 50);
    scene->addChild(box);
    std::vector<CheckBox::EventType> seen;
    box->addEventListener([&](Ref*, CheckBox::EventType type) { seen.push_back(type); });

    EXPECT_FALSE(box->getRendererFrontCross()->isVisible());
    tap({50, 50});
    EXPECT_TRUE(box->isSelected());
    EXPECT_TRUE(box->getRendererFrontCross()->isVisible());
    drag({{50, 50}, {100, 100}});  // lifted outside: no toggle
    // The box covers 35 to 65 both ways, so this tap is off centre but still inside.
    tap({60, 60});
    EXPECT_FALSE(box->isSelected());
    box->setSelected(true);  // from code: no event
    box->setEnabled(false);
    tap({50, 50});
    EXPECT_TRUE(box->isSelected());
    EXPECT_EQ(seen, (std::vector<CheckBox::EventType>{CheckBox::EventType::SELECTED,
                                                      CheckBox::EventType::UNSELECTED}));
}

}  // namespace
}  // namespace engine
