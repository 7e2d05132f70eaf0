#pragma once

#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/core/Clock.h"
#include "engine/director/Director.h"

namespace game::testing {

constexpr float kFrame = 1.0f / 60;

// A director with nothing running, a 320 × 480 design on a 640 × 960 frame and the simulated
// clock, so wall-clock code moves exactly with the frames.
class SceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Headless: SDL must pick these before anything starts it.
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        engine::Clock::useSimulatedTime();
        director().reset();
        director().getView().setFrameSize({640, 960});
        director().getView().setDesignResolutionSize(320, 480, engine::ResolutionPolicy::SHOW_ALL);
    }
    void TearDown() override {
        director().reset();
        engine::Clock::useRealTime();
    }

    static engine::Director& director() { return *engine::Director::getInstance(); }
    static void runFrames(int count) {
        for (int i = 0; i < count; ++i) director().mainLoop(kFrame);
    }
};

}  // namespace game::testing
