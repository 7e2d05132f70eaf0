/*
 * Checks the order and the frame in which the members of sequences and spawns run. Call-backs
 * write a name and a frame number to a shared log, so one comparison covers both. Frame numbers
 * count from the start of each test, and at sixty a second a delay of 0.1 s ends on frame 6. Later
 * tests remove the node or stop its actions from inside a running sequence.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ActionTestSupport.h"
#include "engine/action/Actions.h"

namespace engine {
namespace {

using testing::ActionTest;

class Sequences : public ActionTest {
protected:
    // A call-back that writes `mark` to the log, tagged with the frame it ran in.
    CallFunc* mark(const std::string& name) {
        // Copies the name, because the call-back runs long after mark() has returned. The frame is
        // read when the call-back runs, not when it is made.
        return CallFunc::create([this, name] { calls.push_back(name + "@" + std::to_string(frame())); });
    }
    // Counts from the frame noted in SetUp, so the first stepped frame is 1 however many earlier
    // tests have used.
    int frame() const { return static_cast<int>(currentFrame() - _startFrame); }

    void SetUp() override {
        ActionTest::SetUp();
        _startFrame = currentFrame();
    }

    std::vector<std::string> calls;

private:
    uint64_t _startFrame = 0;
};

TEST_F(Sequences, InstantMembersAllRunInTheFirstStepInOrder) {
    node->runAction(Sequence::create({mark("a"), mark("b"), mark("c")}));
    // Running an action only registers it; even instant members wait for the next step.
    EXPECT_TRUE(calls.empty());
    stepFrames(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"a@1", "b@1", "c@1"}));
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(Sequences, LeadingInstantsRunAtOnceThenTheIntervalTakesItsTime) {
    node->runAction(
        Sequence::create(mark("a"), Place::create({5, 5}), MoveBy::create(0.5f, {30, 0}), mark("b")));
    stepFrames(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"a@1"}));
    // Placed at 5, then moved by 30 / 30 = 1.
    EXPECT_NEAR(node->getPositionX(), 6, 1e-3);  // placed, then moved by one frame
    stepFrames(29);
    EXPECT_EQ(calls, (std::vector<std::string>{"a@1", "b@30"}));
    EXPECT_EQ(node->getPosition(), (Vec2{35, 5}));
}

TEST_F(Sequences, CallBackAfterADelayFiresInTheFrameTheDelayEnds) {
    node->runAction(Sequence::create(DelayTime::create(0.5f), mark("late")));
    stepFrames(29);
    EXPECT_TRUE(calls.empty());
    stepFrames(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"late@30"}));
}

TEST_F(Sequences, TimeLeftWhenAMemberEndsCarriesIntoTheNext) {
    // 0.025 s is a frame and a half: without the carry the second mark would come a frame late.
    node->runAction(
        Sequence::create(DelayTime::create(0.025f), mark("a"), DelayTime::create(0.025f), mark("b")));
    stepFrames(4);
    // The first delay ends halfway through frame 2, and the unused half frame counts towards the
    // second, which then ends on frame 3.
    EXPECT_EQ(calls, (std::vector<std::string>{"a@2", "b@3"}));
}

TEST_F(Sequences, NestedSequencesKeepTheirOrderAndTiming) {
    node->runAction(Sequence::create(mark("a"), Sequence::create(DelayTime::create(0.1f), mark("b")),
                                     Sequence::create(mark("c"), DelayTime::create(0.1f)), mark("d")));
    stepFrames(12);
    // The second nested sequence starts in the frame the first one ends, so b and c share frame 6.
    // Its delay then takes six more frames.
    EXPECT_EQ(calls, (std::vector<std::string>{"a@1", "b@6", "c@6", "d@12"}));
}

TEST_F(Sequences, NullMemberIsRefused) {
    EXPECT_EQ(Sequence::create({mark("a"), nullptr}), nullptr);
    EXPECT_EQ(Spawn::create({nullptr}), nullptr);
    AutoreleasePool::shared().drain();
}

TEST_F(Sequences, RemoveSelfInsideASequenceRemovesTheNodeAndEndsTheSequence) {
    RefPtr<Node> parent = Node::create();
    parent->onEnter();
    // A plain pointer, since the parent holds the child once it is added. It must not be used
    // after the removal below.
    Node* child = Node::create();
    parent->addChild(child);
    child->runAction(
        Sequence::create(mark("before"), DelayTime::create(0.1f), RemoveSelf::create(), mark("after")));
    // Runs on the parent past the removal, to show that losing the child midway does not disturb
    // other nodes' actions.
    parent->runAction(Sequence::create(DelayTime::create(0.2f), mark("parent")));

    stepFrames(6);
    // The delay of 0.1 s ends on frame 6, and RemoveSelf acts in that same frame.
    EXPECT_EQ(parent->getChildrenCount(), 0u);
    stepFrames(10);  // the removed child is released by now; nothing of it runs
    EXPECT_EQ(calls, (std::vector<std::string>{"before@1", "parent@12"}));
    parent->onExit();
    parent->cleanup();
}

TEST_F(Sequences, CallBackThatStopsItsNodesActionsEndsTheSequenceThere) {
    node->runAction(
        Sequence::create(mark("a"), CallFunc::create([this] { node->stopAllActions(); }), mark("b")));
    // Added second and stopped by the first action within the same step, so it never gets to write
    // its mark.
    node->runAction(RepeatForever::create(mark("loop")));
    stepFrames(3);
    EXPECT_EQ(calls, (std::vector<std::string>{"a@1"}));
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(Sequences, CallFuncNGetsTheNode) {
    Node* seen = nullptr;
    node->runAction(
        Sequence::create(DelayTime::create(0.1f), CallFuncN::create([&seen](Node* n) { seen = n; })));
    stepFrames(6);
    EXPECT_EQ(seen, node.get());
}

TEST_F(Sequences, SpawnLastsAsLongAsItsLongestMember) {
    // Held here so that its duration can be read before the sequence takes it.
    RefPtr<Spawn> spawn = Spawn::create(MoveBy::create(0.25f, {10, 0}), mark("now"), FadeOut::create(0.5f));
    EXPECT_FLOAT_EQ(spawn->getDuration(), 0.5f);
    node->runAction(Sequence::create(spawn.get(), mark("after")));
    EXPECT_EQ(framesUntilIdle(), 30);
    // The move ends after 15 frames, but the next member waits for the fade, on frame 30.
    EXPECT_EQ(calls, (std::vector<std::string>{"now@1", "after@30"}));
    EXPECT_EQ(node->getPositionX(), 10);
    EXPECT_EQ(node->getOpacity(), 0);
}

TEST_F(Sequences, VisibilityInstants) {
    // The checks sit inside call-backs because all six members run in one step, and afterwards
    // only the final state could be seen.
    node->runAction(Sequence::create(
        Hide::create(), CallFunc::create([this] { EXPECT_FALSE(node->isVisible()); }),
        ToggleVisibility::create(), CallFunc::create([this] { EXPECT_TRUE(node->isVisible()); }),
        Hide::create(), Hide::create()->reverse()));
    stepFrames(1);
    EXPECT_TRUE(node->isVisible());
}

}  // namespace
}  // namespace engine
