#include <filesystem>

#include "ClassicTestSupport.h"
#include "engine/core/Log.h"
#include "engine/platform/sdl/Application.h"

namespace {

class ClassicOpeningPicture : public game::testing::SceneTest {};

// The opening Classic screen with the real art, rendered headless; every picture it names exists.
TEST_F(ClassicOpeningPicture, EveryPictureOfTheOpeningScreenIsFound) {
    game::testing::HeadlessScreen screen;
    ASSERT_TRUE(screen.open());

    std::vector<std::string> missing;
    engine::setLogSink([&](const std::string& line) {
        if (line.find("missing picture") != std::string::npos) missing.push_back(line);
    });
    HowToPlaySeen::countAllAsSeen(engine::SettingsStore::shared());  // the field, not its guide
    director().runWithScene(EndlessScene::createScene(SKILL_NORMAL));
    runFrames(120);
    const std::string path = screen.shoot("classic_opening.png");
    engine::setLogSink(nullptr);
    ASSERT_FALSE(path.empty());
    EXPECT_GT(std::filesystem::file_size(path), 1000u);
    EXPECT_TRUE(missing.empty()) << missing.front();
}

}  // namespace
