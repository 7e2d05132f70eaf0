#pragma once

#include <gtest/gtest.h>

#include "EngineTestSupport.h"
#include "engine/action/ActionManager.h"
#include "engine/core/AutoreleasePool.h"
#include "engine/core/Frame.h"
#include "engine/core/RefPtr.h"
#include "engine/scene/Node.h"

namespace engine::testing {

// A running node and frames driven the way the director drives actions: start the frame, step
// the shared action manager, drain the autorelease pool. Draining every frame catches an
// action that forgets to hold what it uses.
class ActionTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        node = Node::create();
        node->onEnter();  // actions of a node that is not running wait
    }
    void TearDown() override {
        node->onExit();
        node->cleanup();
        node.reset();
        EngineTest::TearDown();
    }

    static ActionManager& actionManager() { return *Director::getInstance()->getActionManager(); }
    static void stepFrames(int count, float dt = kFrame) {
        for (int i = 0; i < count; ++i) {
            beginFrame();
            actionManager().update(dt);
            AutoreleasePool::shared().drain();
        }
    }
    // Steps until the node has no action left; the number of frames it took, or -1 past `limit`.
    int framesUntilIdle(int limit = 1000) {
        for (int frame = 1; frame <= limit; ++frame) {
            stepFrames(1);
            if (node->getNumberOfRunningActions() == 0) return frame;
        }
        return -1;
    }

    RefPtr<Node> node;
};

}  // namespace engine::testing
