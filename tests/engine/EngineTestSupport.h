#pragma once

#include <gtest/gtest.h>

#include "engine/director/Director.h"

namespace engine::testing {

constexpr float kFrame = 1.0f / 60;

// Each test starts from a director with nothing running and a 320 × 480 design on a 640 × 960 frame.
class EngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        director().reset();
        director().getView().setFrameSize({640, 960});
        director().getView().setDesignResolutionSize(320, 480, ResolutionPolicy::SHOW_ALL);
    }
    void TearDown() override { director().reset(); }

    static Director& director() { return *Director::getInstance(); }
    static void runFrames(int count, float dt = kFrame) {
        for (int i = 0; i < count; ++i) director().mainLoop(dt);
    }
};

}  // namespace engine::testing
