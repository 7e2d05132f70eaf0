/*
 * Steps interval actions frame by frame at sixty frames a second and checks the node's state on
 * the way and at the end. A table covers the actions that set scale, opacity, colour and rotation,
 * with halfway values allowed a small error and end values compared exactly. Separate tests cover
 * moves that overlap or are disturbed, reversing, stopping by tag, and a custom action written as
 * a subclass of ActionInterval.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "ActionTestSupport.h"
#include "engine/action/Actions.h"

namespace engine {
namespace {

using testing::ActionTest;

class IntervalActions : public ActionTest {};

TEST_F(IntervalActions, OneSecondMoveToArrivesExactlyOnTheSixtiethFrame) {
    // Fractions with no exact binary form, so that an end reached by adding up steps would be
    // likely to miss the target by a rounding error.
    node->setPosition(0.1f, 0.3f);
    node->runAction(MoveTo::create(1.0f, {123.7f, -45.3f}));

    stepFrames(59);
    // Frame 59 is still short of a full second, so arriving early fails as much as arriving late.
    EXPECT_NE(node->getPosition(), (Vec2{123.7f, -45.3f}));
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);

    stepFrames(1);
    EXPECT_EQ(node->getPosition(), (Vec2{123.7f, -45.3f}));
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(IntervalActions, ActionRunInAFrameFirstStepsInTheNext) {
    // Opens the frame by hand so that the action is run inside it, before the manager's update for
    // that same frame.
    beginFrame();
    node->runAction(MoveBy::create(1.0f, {60, 0}));
    actionManager().update(testing::kFrame);  // the frame it was run in
    EXPECT_EQ(node->getPositionX(), 0);
    stepFrames(1);
    // 60 units over 60 frames is 1 unit in the first step.
    EXPECT_NEAR(node->getPositionX(), 1, 1e-4);
}

TEST_F(IntervalActions, SimultaneousMovesByAddUp) {
    node->setPosition(5, 5);
    node->runAction(MoveBy::create(1.0f, {30, 0}));
    node->runAction(MoveBy::create(0.5f, {0, 20}));
    stepFrames(30);
    // Halfway, x is 5 + 30 / 2 = 20, while the shorter move has already finished y at 5 + 20 = 25.
    EXPECT_NEAR(node->getPositionX(), 20, 1e-3);
    EXPECT_NEAR(node->getPositionY(), 25, 1e-3);
    stepFrames(30);
    EXPECT_NEAR(node->getPositionX(), 35, 1e-3);
    EXPECT_NEAR(node->getPositionY(), 25, 1e-3);
}

TEST_F(IntervalActions, MoveByFollowsTheNodeMovedMeanwhile) {
    node->runAction(MoveBy::create(1.0f, {60, 0}));
    stepFrames(30);
    // Expects the move to add to wherever the node is now. Setting positions worked out from the
    // start alone would wipe out this shift of 100.
    node->setPosition(node->getPosition() + Vec2{0, 100});  // a drag in the middle of the move
    stepFrames(30);
    EXPECT_NEAR(node->getPositionX(), 60, 1e-3);
    EXPECT_NEAR(node->getPositionY(), 100, 1e-3);
}

// Each case: set the node up, run a one-second action for half its time, then to its end, which
// must be reached exactly.
struct EndStateCase {
    const char* name;
    std::function<void(Node&)> setUp;
    // Makes a new action for each run, and only once the case's node has been set up.
    std::function<FiniteTimeAction*()> make;
    // Flattens the property to floats, so that one loop can compare scale, opacity, colour and
    // rotation alike.
    std::function<std::vector<float>(const Node&)> read;
    std::vector<float> halfway;
    std::vector<float> end;
};

std::vector<float> scaleOf(const Node& n) { return {n.getScaleX(), n.getScaleY()}; }
std::vector<float> opacityOf(const Node& n) { return {static_cast<float>(n.getOpacity())}; }
std::vector<float> colorOf(const Node& n) {
    const Color3B& c = n.getColor();
    return {static_cast<float>(c.r), static_cast<float>(c.g), static_cast<float>(c.b)};
}
// The angle is read as stored, not wrapped to one turn. Going from 350 to 30 the short way climbs
// 40 degrees and reads 370 halfway, yet must end as 30 and not 390. From 725 to 0 it falls 5
// degrees towards 720, reads 722.5 halfway, and ends as 0.
std::vector<float> rotationOf(const Node& n) { return {n.getRotation()}; }

void noSetUp(Node&) {}

// clang-format off
const EndStateCase kEndStateCases[] = {
    {"ScaleTo", noSetUp, [] { return ScaleTo::create(1, 3, 0.3f); }, scaleOf, {2, 0.65f}, {3, 0.3f}},
    {"ScaleByMultipliesTheStart", [](Node& n) { n.setScale(2); },
     [] { return ScaleBy::create(1, 3); }, scaleOf, {4, 4}, {6, 6}},
    {"FadeTo", noSetUp, [] { return FadeTo::create(1, 55); }, opacityOf, {155}, {55}},
    {"FadeOut", [](Node& n) { n.setOpacity(200); }, [] { return FadeOut::create(1); }, opacityOf, {100}, {0}},
    {"FadeIn", [](Node& n) { n.setOpacity(55); }, [] { return FadeIn::create(1); }, opacityOf, {155}, {255}},
    {"TintTo", noSetUp,
     [] { return TintTo::create(1, 55, 155, 255); }, colorOf, {155, 205, 255}, {55, 155, 255}},
    {"RotateByIsClockwiseDegrees", [](Node& n) { n.setRotation(10); },
     [] { return RotateBy::create(1, 400); }, rotationOf, {210}, {410}},
    {"RotateToGoesTheShortWayUp", [](Node& n) { n.setRotation(350); },
     [] { return RotateTo::create(1, 30); }, rotationOf, {370}, {30}},
    {"RotateToGoesTheShortWayDown", [](Node& n) { n.setRotation(20); },
     [] { return RotateTo::create(1, 300); }, rotationOf, {-20}, {300}},
    {"RotateToHalfTurnGoesClockwise", noSetUp,
     [] { return RotateTo::create(1, -180); }, rotationOf, {90}, {-180}},
    {"RotateToFromManyTurns", [](Node& n) { n.setRotation(725); },
     [] { return RotateTo::create(1, 0); }, rotationOf, {722.5f}, {0}},
};
// clang-format on

TEST_F(IntervalActions, EndStates) {
    for (const EndStateCase& c : kEndStateCases) {
        SCOPED_TRACE(c.name);
        // A new node for each case, so that nothing set by one case reaches the next.
        RefPtr<Node> target = Node::create();
        target->onEnter();
        c.setUp(*target);
        target->runAction(c.make());
        stepFrames(30);
        const std::vector<float> halfway = c.read(*target);
        // The index runs over the values read, so a case must list as many halfway values as its
        // reader returns.
        for (size_t i = 0; i < halfway.size(); ++i) EXPECT_NEAR(halfway[i], c.halfway[i], 1e-3) << i;
        stepFrames(30);
        EXPECT_EQ(c.read(*target), c.end);
        EXPECT_EQ(target->getNumberOfRunningActions(), 0u);
        target->onExit();
    }
}

TEST_F(IntervalActions, ReversesUndoAndClonesReplay) {
    node->setPosition(10, 10);
    node->setScale(2);
    node->setRotation(30);
    // The members last 0.5, 0.25 and 0.5 seconds, so the spawn takes 0.5 and the round trip 60
    // frames. Scale goes from 2 to 8 and back to 2.
    RefPtr<FiniteTimeAction> forward =
        Spawn::create(MoveBy::create(0.5f, {40, -20}), ScaleBy::create(0.25f, 4), RotateBy::create(0.5f, 90));
    node->runAction(Sequence::create(forward->clone(), forward->reverse()));
    stepFrames(60);
    EXPECT_NEAR(node->getPositionX(), 10, 1e-3);
    EXPECT_NEAR(node->getPositionY(), 10, 1e-3);
    EXPECT_NEAR(node->getScale(), 2, 1e-5);
    EXPECT_NEAR(node->getRotation(), 30, 1e-3);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(IntervalActions, NoReverseWhereNoneIsMeaningful) {
    EXPECT_EQ(MoveTo::create(1, {1, 1})->reverse(), nullptr);
    // Scaling by 0 loses the original size, and no factor can bring it back.
    EXPECT_EQ(ScaleBy::create(1, 0)->reverse(), nullptr);
    // A sequence cannot be reversed when one member cannot.
    EXPECT_EQ(Sequence::create(MoveBy::create(1, {1, 1}), TintTo::create(1, Color3B::RED))->reverse(),
              nullptr);
    AutoreleasePool::shared().drain();
}

// A custom action: jitters the node around where it was and puts it back when it ends.
class Shake : public ActionInterval {
public:
    static Shake* create(float duration, float strength) {
        auto* shake = new Shake();
        shake->initWithDuration(duration);
        shake->_strength = strength;
        return static_cast<Shake*>(shake->autorelease());
    }
    // Notes the position when the action starts rather than when it is created, so moves made in
    // between are respected.
    void startWithTarget(Node* target) override {
        ActionInterval::startWithTarget(target);
        _origin = target->getPosition();
    }
    void update(float progress) override {
        // Runs from 0 to 40 radians, a little over six full circles, whatever the duration.
        const float phase = progress * 40;
        // Works from the stored origin, not the current position, so offsets do not pile up. Sine
        // and cosine of one angle keep the node at a distance of _strength from it.
        _target->setPosition(_origin + Vec2{std::sin(phase), std::cos(phase)} * _strength);
    }
    void stop() override {
        // Puts the node back before the base class stops, while _target is still sure to be set.
        // Both a natural end and an early stop are expected to come through here.
        _target->setPosition(_origin);
        ActionInterval::stop();
    }

private:
    Vec2 _origin;
    float _strength = 0;
};

TEST_F(IntervalActions, CustomActionShakesAndPutsTheNodeBackWhenItEndsOrIsStopped) {
    node->setPosition(50, 50);
    node->runAction(Shake::create(0.5f, 4));
    stepFrames(10);
    EXPECT_NE(node->getPosition(), (Vec2{50, 50}));
    // The strength is 4; the extra 0.001 allows for rounding.
    EXPECT_LE(node->getPosition().distance({50, 50}), 4.001f);
    // Half a second is 30 frames, of which 10 have been used.
    EXPECT_EQ(framesUntilIdle(), 20);
    EXPECT_EQ(node->getPosition(), (Vec2{50, 50}));

    // Ten seconds long, so after three frames only the stop can have put the node back.
    Action* again = node->runAction(Shake::create(10, 4));
    again->setTag(7);
    stepFrames(3);
    node->stopActionByTag(7);
    EXPECT_EQ(node->getPosition(), (Vec2{50, 50}));
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(IntervalActions, StopByTagStopsOnlyThatAction) {
    Action* slide = node->runAction(MoveBy::create(1, {60, 0}));
    slide->setTag(1);
    node->runAction(MoveBy::create(1, {0, 60}))->setTag(2);
    stepFrames(30);
    node->stopActionByTag(1);
    EXPECT_EQ(node->getActionByTag(1), nullptr);
    EXPECT_NE(node->getActionByTag(2), nullptr);
    stepFrames(30);
    // The slide had done half of its 60 when it was stopped, and it keeps that distance.
    EXPECT_NEAR(node->getPositionX(), 30, 1e-3);
    EXPECT_NEAR(node->getPositionY(), 60, 1e-3);
}

}  // namespace
}  // namespace engine
