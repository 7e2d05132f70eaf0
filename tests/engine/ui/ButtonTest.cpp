/*
 * Plays touches against buttons in a scene and compares what their listeners record, then checks
 * the button's pictures and title. The fixture provides the pictures and addButton, whose listener
 * appends the button's name and the event number to a shared list. In that list 0 is the press, 1
 * a move, 2 a lift inside and 3 a lift outside. Tests that send several touches clear the list in
 * between when they compare them separately.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UiTestSupport.h"
#include "engine/label/Label.h"
#include "engine/ui/Button.h"
#include "engine/ui/Layout.h"

namespace engine {
namespace {

using testing::UiTest;
using ui::Button;
using ui::Widget;
using Type = ui::Widget::TouchEventType;

class ButtonTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        makePicture("btn.png", 40, 20);
        // Half the size of the normal picture, which gives the stretch factor of 2 checked in the
        // looks test.
        makePicture("btn_pressed.png", 20, 10);
    }

    // A 40 × 20 button centred at (100, 100): its box is x 80..120, y 90..110.
    Button* addButton(Node* parent, const std::string& name, int z = 0) {
        Button* button = Button::create("btn.png");
        button->setPosition(100, 100);
        parent->addChild(button, z);
        // The name is captured by value because the listener runs long after this call has
        // returned.
        button->addTouchEventListener([this, name, button](Ref* sender, Type type) {
            EXPECT_EQ(sender, button);
            events.push_back(name + ":" + std::to_string(static_cast<int>(type)));
        });
        return button;
    }

    // One list for all buttons, so it also records the order in which overlapping buttons are
    // told.
    std::vector<std::string> events;
};

TEST_F(ButtonTest, EndsInsideFireEndedAndOutsideCancelled) {
    struct Case {
        const char* what;
        std::vector<Vec2> path;
        std::vector<std::string> expected;
    };
    // The first point is the press, each further one a move, and the lift happens at the last. A
    // move reports 1 whether it is inside or outside; just the lift tells 2 from 3. A press
    // outside the box never claims the touch, so moving in later reports nothing. The point
    // (80,90) is the exact lower left corner.
    const Case cases[] = {
        {"tap inside", {{100, 100}}, {"b:0", "b:2"}},
        {"drag out and lift", {{100, 100}, {150, 100}}, {"b:0", "b:1", "b:3"}},
        {"drag out and back in", {{100, 100}, {150, 100}, {119, 91}}, {"b:0", "b:1", "b:1", "b:2"}},
        {"start outside, end inside", {{60, 100}, {100, 100}}, {}},
        {"edge of the box counts", {{80, 90}}, {"b:0", "b:2"}},
    };
    addButton(scene, "b");
    for (const Case& c : cases) {
        events.clear();
        drag(c.path);
        EXPECT_EQ(events, c.expected) << c.what;
    }
}

TEST_F(ButtonTest, DisabledHiddenOrInsideADisabledWidgetNeverFires) {
    ui::Layout* panel = ui::Layout::create();
    scene->addChild(panel);
    Button* button = addButton(panel, "b");

    button->setEnabled(false);
    tap({100, 100});
    // Each block is undone before the next is set, so every silent tap has a single cause: the
    // button disabled, its parent disabled, its parent hidden.
    button->setEnabled(true);
    panel->setEnabled(false);
    tap({100, 100});
    panel->setEnabled(true);
    panel->setVisible(false);
    tap({100, 100});
    EXPECT_TRUE(events.empty());

    panel->setVisible(true);
    // Shows that the spot was right all along and that the ignored touches left nothing behind.
    tap({100, 100});
    EXPECT_EQ(events, (std::vector<std::string>{"b:0", "b:2"}));
}

TEST_F(ButtonTest, TopmostOfOverlappingButtonsTakesTheTouch) {
    addButton(scene, "low", 1);
    Button* high = addButton(scene, "high", 2);
    // The upper button now covers x 90..130, so x = 100 hits both and x = 85 just the lower one.
    high->setPosition(110, 100);  // overlaps x 90..120
    tap({100, 100});
    EXPECT_EQ(events, (std::vector<std::string>{"high:0", "high:2"}));

    events.clear();
    tap({85, 100});  // only the low one is there
    EXPECT_EQ(events, (std::vector<std::string>{"low:0", "low:2"}));

    events.clear();
    high->setSwallowTouches(false);
    tap({100, 100});
    // Without swallowing, each phase goes to both buttons, front to back, before the next phase
    // starts.
    EXPECT_EQ(events, (std::vector<std::string>{"high:0", "low:0", "high:2", "low:2"}));
}

TEST_F(ButtonTest, HandlerMayRemoveTheButtonWhichListensAgainWhenBack) {
    Button* button = addButton(scene, "b");
    // The handler removes the button from its parent in the middle of an event. This reference
    // keeps it alive until the scene holds it again, so the release must come after addChild.
    button->retain();
    // Takes the place of the listener set by addButton, which is why the expected entries carry no
    // name.
    button->addTouchEventListener([&](Ref*, Type type) {
        events.push_back(std::to_string(static_cast<int>(type)));
        if (type == Type::ENDED) button->removeFromParent();
    });
    tap({100, 100});
    EXPECT_EQ(button->getParent(), nullptr);
    scene->addChild(button);
    button->release();
    tap({100, 100});
    EXPECT_EQ(events, (std::vector<std::string>{"0", "2", "0", "2"}));
}

TEST_F(ButtonTest, LooksFollowPressAndEnabledState) {
    Button* plain = addButton(scene, "plain");
    EXPECT_EQ(plain->getContentSize(), (Size{40, 20}));
    down({100, 100});
    runFrames(1);
    EXPECT_FLOAT_EQ(plain->getRendererNormal()->getScaleX(),
                    1.1f);  // no pressed picture: the normal one zooms
    up({100, 100});
    runFrames(1);
    EXPECT_FLOAT_EQ(plain->getRendererNormal()->getScaleX(), 1.0f);

    plain->setEnabled(false);
    EXPECT_FALSE(plain->isBright());
    // With no disabled picture given, the normal one stays visible and is tinted grey instead.
    EXPECT_TRUE(plain->getRendererNormal()->isVisible());
    EXPECT_EQ(plain->getRendererNormal()->getColor(), Color3B::GRAY);
    // The next button is placed at the same position, so this one has to leave first.
    plain->removeFromParent();

    Button* pictured = Button::create("btn.png", "btn_pressed.png", "btn_pressed.png");
    pictured->setPosition(100, 100);
    scene->addChild(pictured);
    down({100, 100});
    runFrames(1);
    EXPECT_FALSE(pictured->getRendererNormal()->isVisible());
    EXPECT_TRUE(pictured->getRendererClicked()->isVisible());
    // Stretched to the normal picture's box, not zoomed.
    EXPECT_FLOAT_EQ(pictured->getRendererClicked()->getScaleX(), 2.0f);
    up({100, 100});
    runFrames(1);
    pictured->setEnabled(false);
    EXPECT_FALSE(pictured->getRendererNormal()->isVisible());
    EXPECT_TRUE(pictured->getRendererDisabled()->isVisible());
}

TEST_F(ButtonTest, TitleIsALabelChildThatKeepsItsPlaceAcrossFontChanges) {
    Button* button = Button::create("btn.png");
    // The label does not exist until a title is set, so callers have to expect null before that.
    EXPECT_EQ(button->getTitleLabel(), nullptr);
    button->setTitleText("MENU");
    ASSERT_NE(button->getTitleLabel(), nullptr);
    EXPECT_EQ(button->getTitleLabel()->getParent(), button);
    // The middle of the 40 by 20 button.
    EXPECT_EQ(button->getTitleLabel()->getPosition(), (Vec2{20, 10}));

    // Moved one unit off centre, so a setter below that centred the label again would be noticed.
    button->getTitleLabel()->setPosition(20, 11);
    button->setTitleFontName("Quicksand");
    button->setTitleFontSize(24);
    button->setTitleColor(Color3B{163, 50, 22});
    EXPECT_EQ(button->getTitleText(), "MENU");
    EXPECT_EQ(button->getTitleLabel()->getPosition(), (Vec2{20, 11}));
    EXPECT_EQ(button->getTitleLabel()->getFontSize(), 24);
    // The title colour has no alpha of its own; the label gets it as fully opaque.
    EXPECT_EQ(button->getTitleLabel()->getTextColor(), (Color4B{163, 50, 22, 255}));
    EXPECT_EQ(button->getTitleLabel()->getFontName(), "Quicksand");
}

}  // namespace
}  // namespace engine
