// The demo scene as a picture, headless and in a real window.
#include <cstdlib>
#include <filesystem>

#include "DemoScene.h"
#include "engine/platform/sdl/Application.h"
#include "engine/platform/PngWriter.h"

// Under a bare X server there is no session bus; SDL's attempt to reach it leaves libdbus with
// a buffer it never frees. Not ours to fix.
extern "C" const char* __lsan_default_suppressions() { return "leak:libdbus-1.so\n"; }

namespace engine::testing {
namespace {

// Pictures for a person to look at land beside the test binary's working directory.
std::string outputPath(const std::string& name) {
    std::filesystem::create_directories("media-output");
    return (std::filesystem::path("media-output") / name).string();
}

class DemoSceneTest : public MediaTest {};

TEST_F(DemoSceneTest, DemoSceneRendersToPng) {
    director().runWithScene(makeDemoScene());
    const std::string path = outputPath("demo.png");
    backend().requestCapture(path);
    runFrames(1);
    ASSERT_TRUE(backend().wasLastCaptureSaved());
    std::filesystem::copy_file(path, "/tmp/media-demo.png", std::filesystem::copy_options::overwrite_existing);
    Image* frame = backend().getLastCapture();
    EXPECT_TRUE(near(at(frame, {10, 300}), {28, 36, 72, 255}));  // background
    EXPECT_TRUE(near(at(frame, {80, 40}), {255, 90, 120, 255}));  // bar, filled part
    EXPECT_TRUE(near(at(frame, {250, 40}), {27, 50, 32, 255}, 4));  // bar, empty: the track over the ground
    EXPECT_TRUE(near(at(frame, {105, 98}), {242, 140, 38, 255}));  // band
}

// Opens a real window (only with an X display: run under xvfb-run) and compares its frame with
// the headless picture of the same scene.
TEST(WindowTest, WindowShowsWhatHeadlessDraws) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no DISPLAY";
    SharedDisplay::close();
    Director& director = *Director::getInstance();
    const float savedScale = contentScaleFactor();
    setContentScaleFactor(2);
    auto render = [&](bool headless, const std::string& path) -> RefPtr<Image> {
        director.reset();
        if (headless) {
            useHeadlessDrivers();
        } else {
            unsetenv("SDL_VIDEODRIVER");
        }
        Application app;
        AppConfig config;
        config.headless = headless;
        config.audio = false;
        if (!app.init(config)) return nullptr;
        const Display& display = *app.getDisplay();
        EXPECT_EQ(display.isHeadless(), headless);
        ::testing::Test::RecordProperty(headless ? "headless_renderer" : "window_renderer", display.rendererName());
        if (!headless) {
            EXPECT_STRNE(SDL_GetCurrentVideoDriver(), "offscreen");
            ::testing::Test::RecordProperty("window_driver", SDL_GetCurrentVideoDriver());
        }
        director.getView().setDesignResolutionSize(320, 480, ResolutionPolicy::SHOW_ALL);
        director.runWithScene(makeDemoScene());
        app.requestScreenshot(path);
        // A window may need a few frames to be mapped and drawn.
        for (int i = 0; i < 600 && app.getDisplay()->backend().hasPendingCapture(); ++i) app.runFrame();
        RefPtr<Image> shot = app.getDisplay()->backend().getLastCapture();
        director.reset();
        return shot;
    };
    RefPtr<Image> window = render(false, outputPath("window.png"));
    RefPtr<Image> headless = render(true, outputPath("headless-360x640.png"));
    setContentScaleFactor(savedScale);
    ASSERT_TRUE(window && headless);
    ASSERT_EQ(window->width(), headless->width());
    ASSERT_EQ(window->height(), headless->height());
    size_t differing = 0;
    for (int y = 0; y < window->height(); ++y) {
        for (int x = 0; x < window->width(); ++x) {
            const Color4B a = window->pixelAt(x, y), b = headless->pixelAt(x, y);
            differing += std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) > 24;
        }
    }
    EXPECT_LT(differing, static_cast<size_t>(window->width() * window->height() / 200)) << "of "
                                                                                           << window->width() * window->height();
}

}  // namespace
}  // namespace engine::testing
