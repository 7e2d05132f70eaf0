#include <filesystem>

#include "ClassicTestSupport.h"
#include "engine/core/Log.h"
#include "engine/platform/Application.h"

namespace {

class ClassicOpeningPicture : public game::testing::SceneTest {};

// The opening Classic screen with the real art, rendered headless; every picture it names exists.
TEST_F(ClassicOpeningPicture, EveryPictureOfTheOpeningScreenIsFound) {
    engine::Application app;
    engine::AppConfig config;
    config.headless = true;
    config.windowWidth = 640;
    config.windowHeight = 960;
    config.audio = false;
    ASSERT_TRUE(app.init(config));
    applyLaunchGeometry(director());
    applyResourceSearchPaths(OVIVOLLEY_TEST_RESOURCES);

    std::vector<std::string> missing;
    engine::setLogSink([&](const std::string& line) {
        if (line.find("missing picture") != std::string::npos) missing.push_back(line);
    });
    director().runWithScene(EndlessScene::createScene(SKILL_NORMAL));
    runFrames(120);
    std::filesystem::create_directories(OVIVOLLEY_TEST_OUTPUT);
    const std::string path = std::string(OVIVOLLEY_TEST_OUTPUT) + "/classic_opening.png";
    const bool shot = app.takeScreenshotNow(path);
    engine::setLogSink(nullptr);
    ASSERT_TRUE(shot);
    EXPECT_GT(std::filesystem::file_size(path), 1000u);
    EXPECT_TRUE(missing.empty()) << missing.front();
}

}  // namespace
