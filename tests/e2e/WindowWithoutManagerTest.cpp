// Fullscreen where no window manager runs (a kiosk, a bare X session): nothing could show the
// window fullscreen, so it stays a window that still shows every frame whole, F11 or not.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <future>
#include <thread>

#include "OvivolleyRun.h"
#include "VirtualScreen.h"

namespace e2e {
namespace {

// Waits for the program to reach a point of its script (it writes `marker`), then looks a moment
// later, while the script waits.
std::optional<VirtualScreen::Window> windowAt(const VirtualScreen& screen, const std::string& marker) {
    for (int i = 0; i < 400 && !std::filesystem::exists(marker); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(25));
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    return screen.shownWindow();
}

TEST(WindowWithoutManager, FullscreenFallsBackToAWindowThatDrawsAndF11LeavesItSo) {
    VirtualScreen screen;
    if (!screen.isRunning()) GTEST_SKIP() << "no Xvfb to open a window on";
    TempDir dir;
    const std::string started = dir.file("started.json"), toggled = dir.file("toggled.json");
    writeFile(dir.file("s.txt"), "wait 1\ndump " + started + "\nwait 1.5\nkey F11\nwait 1\ndump " + toggled +
                                     "\nwait 1.5\nquit\n");
    std::future<RunResult> run = std::async(std::launch::async, [&] {
        return runOvivolley({"--fullscreen", "--start", "menu", "--no-service", "--renderer", "software",
                             "--script", dir.file("s.txt"), "--data-dir", dir.file("data")},
                            screen.environment());
    });
    const std::optional<VirtualScreen::Window> first = windowAt(screen, started);
    const std::optional<VirtualScreen::Window> second = windowAt(screen, toggled);
    const RunResult result = run.get();
    ASSERT_EQ(result.status, 0) << result.errorOutput;
    EXPECT_NE(result.errorOutput.find("no window manager runs to show the window fullscreen"),
              std::string::npos)
        << result.errorOutput;
    for (const auto& [when, window] : {std::pair{"at the start", first}, std::pair{"after F11", second}}) {
        SCOPED_TRACE(when);
        ASSERT_TRUE(window.has_value());
        // The window of the phone's frame, all of it the menu's picture (the menu has no black).
        EXPECT_EQ(window->width, 360);
        EXPECT_EQ(window->height, 640);
        EXPECT_GT(window->litShare, 0.97);
    }
}

}  // namespace
}  // namespace e2e
