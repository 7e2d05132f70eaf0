#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/Clock.h"
#include "engine/director/Director.h"
#include "engine/platform/sdl/Application.h"
#include "game/app/AppGeometry.h"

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

// A headless 640 × 960 screen with the real art, for tests that draw: open() it after the
// director's set-up (it applies the launch geometry and the search paths again), then shoot().
class HeadlessScreen {
public:
    bool open() {
        engine::AppConfig config;
        config.headless = true;
        config.windowWidth = 640;
        config.windowHeight = 960;
        config.audio = false;
        _app = std::make_unique<engine::Application>();
        if (!_app->init(config)) return false;
        applyLaunchGeometry(*engine::Director::getInstance());
        applyResourceSearchPaths(OVIVOLLEY_TEST_RESOURCES);
        return true;
    }
    // A screenshot kept for review in the test output folder; its path, or empty when not written.
    std::string shoot(const std::string& name) {
        std::filesystem::create_directories(OVIVOLLEY_TEST_OUTPUT);
        const std::string path = std::string(OVIVOLLEY_TEST_OUTPUT) + "/" + name;
        return _app && _app->takeScreenshotNow(path) ? path : std::string();
    }

private:
    std::unique_ptr<engine::Application> _app;
};

}  // namespace game::testing
