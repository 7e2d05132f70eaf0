#include <gtest/gtest.h>

#include "EngineTestSupport.h"
#include "engine/core/Scheduler.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

namespace engine {
namespace {

class NodeLifetime : public testing::EngineTest {};

// A node leaving the stage is paused; once it is destroyed nothing of it may stay in the
// scheduler, or the paused list grows with every node a game drops and every pause scans it.
TEST_F(NodeLifetime, ADestroyedNodeLeavesNoPausedMarkBehind) {
    Scene* scene = Scene::create();
    director().runWithScene(scene);
    runFrames(1);
    Node* node = Node::create();
    node->retain();
    scene->addChild(node);
    runFrames(1);
    node->removeFromParentAndCleanup(false);
    const void* address = node;
    Scheduler& scheduler = *director().getScheduler();
    EXPECT_TRUE(scheduler.isTargetPaused(address));
    node->release();
    EXPECT_FALSE(scheduler.isTargetPaused(address));
}

}  // namespace
}  // namespace engine
