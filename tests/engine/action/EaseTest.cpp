/*
 * Checks easing wrappers by the progress they hand to the action inside. A probe records each
 * value it is given, and a table of curves says which may leave the range 0 to 1. Some tests call
 * the ease directly, others run it on the node frame by frame. The rest wrap real moves and
 * sequences to see that end points and call-backs survive the easing.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

#include "ActionTestSupport.h"
#include "engine/action/Actions.h"

namespace engine {
namespace {

using testing::ActionTest;

// Records the progress it is given.
class ProgressProbe : public ActionInterval {
public:
    static ProgressProbe* create(float duration) {
        auto* probe = new ProgressProbe();
        probe->initWithDuration(duration);
        return static_cast<ProgressProbe*>(probe->autorelease());
    }
    // Only records and leaves the target alone, so the list is exactly what the ease passed on.
    void update(float progress) override { seen.push_back(progress); }
    std::vector<float> seen;
};

struct EaseCase {
    const char* name;
    // A factory, so that each test wraps its own new probe.
    std::function<ActionEase*(ActionInterval*)> wrap;
    bool overshoots;   // goes past 1 on the way
    bool undershoots;  // goes below 0 on the way
};

const EaseCase kEaseCases[] = {
    {"ElasticIn", [](ActionInterval* a) { return EaseElasticIn::create(a); }, false, true},
    {"ElasticOut", [](ActionInterval* a) { return EaseElasticOut::create(a); }, true, false},
    {"ElasticOutLongPeriod", [](ActionInterval* a) { return EaseElasticOut::create(a, 0.45f); }, true, false},
    {"In", [](ActionInterval* a) { return EaseIn::create(a, 2); }, false, false},
    {"Out", [](ActionInterval* a) { return EaseOut::create(a, 2); }, false, false},
    {"SineInOut", [](ActionInterval* a) { return EaseSineInOut::create(a); }, false, false},
};

class Eases : public ActionTest {};

TEST_F(Eases, MapZeroToZeroAndOneToOne) {
    for (const EaseCase& c : kEaseCases) {
        SCOPED_TRACE(c.name);
        RefPtr<ProgressProbe> probe = ProgressProbe::create(1);
        RefPtr<ActionEase> ease = c.wrap(probe.get());
        ease->startWithTarget(node.get());
        ease->update(0);
        ease->update(1);
        // Exact values: a curve that only came close to 0 or 1 would leave its action just off its
        // end state.
        EXPECT_EQ(probe->seen, (std::vector<float>{0, 1}));
        ease->stop();
    }
}

TEST_F(Eases, CurveShapesOverAWholeRun) {
    for (const EaseCase& c : kEaseCases) {
        SCOPED_TRACE(c.name);
        // Holding the probe here keeps its list readable after the finished action has been let
        // go.
        RefPtr<ProgressProbe> probe = ProgressProbe::create(1);
        node->runAction(c.wrap(probe.get()));
        stepFrames(60);
        // One update for each of the 60 frames. This has to stop the test on failure, since back()
        // and the dereferences below need a list that is not empty.
        ASSERT_EQ(probe->seen.size(), 60u);
        EXPECT_EQ(probe->seen.back(), 1);
        // Compares two truths, so a curve marked false fails if it passes 1, just as one marked
        // true fails if it does not.
        EXPECT_EQ(*std::max_element(probe->seen.begin(), probe->seen.end()) > 1.0f, c.overshoots);
        EXPECT_EQ(*std::min_element(probe->seen.begin(), probe->seen.end()) < 0.0f, c.undershoots);
    }
}

TEST_F(Eases, EasedMoveEndsExactlyOnItsTarget) {
    node->runAction(EaseElasticOut::create(MoveTo::create(0.5f, {40, 80})));
    stepFrames(15);
    EXPECT_GT(node->getPositionX(), 20);  // an elastic out is well past halfway by half time
    stepFrames(15);
    EXPECT_EQ(node->getPosition(), (Vec2{40, 80}));
}

TEST_F(Eases, EaseOverASequenceRunsItsCallBacks) {
    int calls = 0;
    node->runAction(EaseIn::create(
        Sequence::create(MoveBy::create(0.5f, {10, 0}), CallFunc::create([&calls] { ++calls; })), 2));
    stepFrames(30);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(node->getPositionX(), 10);

    // No time at all: the call-backs still run, once.
    node->runAction(EaseSineInOut::create(Sequence::create(CallFunc::create([&calls] { ++calls; }))));
    // A second frame would show up a call-back that ran twice.
    stepFrames(2);
    EXPECT_EQ(calls, 2);
}

TEST_F(Eases, ReverseSwapsInAndOutAndCloneKeepsTheKind) {
    RefPtr<ActionEase> in = EaseElasticIn::create(MoveBy::create(1, {10, 0}));
    RefPtr<ActionEase> reversed = in->reverse();
    EXPECT_NE(dynamic_cast<EaseElasticOut*>(reversed.get()), nullptr);
    EXPECT_NE(dynamic_cast<EaseElasticIn*>(in->clone()), nullptr);
    EXPECT_EQ(EaseIn::create(nullptr, 2), nullptr);
    // Lets go of the autoreleased actions that were made here but never run.
    AutoreleasePool::shared().drain();
}

}  // namespace
}  // namespace engine
