// A still screen ends as a full redraw draws it: pictures shown interpolated while their own
// copies are prepared settle before the picture is shown or captured, on either renderer.
#include <gtest/gtest.h>

#include "OvivolleyRun.h"
#include "VirtualScreen.h"

namespace e2e {
namespace {

// Pixels that differ between two pictures of one size, and by how much at most.
struct Difference {
    size_t pixels = 0;
    int most = 0;
};

Difference differenceOf(const Picture& a, const Picture& b) {
    EXPECT_EQ(a.width, b.width);
    EXPECT_EQ(a.height, b.height);
    Difference difference;
    if (a.width != b.width || a.height != b.height) return {static_cast<size_t>(-1), 255};
    for (size_t i = 0; i < a.rgba.size(); i += 4) {
        int most = 0;
        for (size_t c = 0; c < 3; ++c) most = std::max(most, std::abs(a.rgba[i + c] - b.rgba[i + c]));
        difference.pixels += most > 0;
        difference.most = std::max(difference.most, most);
    }
    return difference;
}

// The pause screen of a Classic game, held still: its pop-up has grown in and nothing moves.
std::string pauseScript(const std::string& pictures) {
    return "wait 1\nkey Escape\nwait 2\n" + pictures + "quit\n";
}

constexpr const char* kRenderers[] = {"software", "gpu"};

// Headless, nothing is drawn between captures: each screenshot is a full redraw of the same
// still screen, and the first already shows it settled.
TEST(StillScreen, EveryScreenshotOfAStillScreenIsTheSame) {
    for (const char* renderer : kRenderers) {
        SCOPED_TRACE(renderer);
        TempDir dir;
        writeFile(dir.file("s.txt"),
                  pauseScript("screenshot " + dir.file("1.png") + "\nframes 1\nscreenshot " +
                              dir.file("2.png") + "\nframes 1\nscreenshot " + dir.file("3.png") + "\n"));
        const RunResult result =
            runOvivolley({"--headless", "--renderer", renderer, "--start", "classic:1", "--seed", "1",
                          "--no-service", "--script", dir.file("s.txt"), "--data-dir", dir.file("data")});
        ASSERT_EQ(result.status, 0) << result.errorOutput;
        const Picture first = decodePng(dir.file("1.png"));
        for (const char* later : {"2.png", "3.png"}) {
            const Difference difference = differenceOf(first, decodePng(dir.file(later)));
            EXPECT_EQ(difference.pixels, 0u) << later << ": up to " << difference.most << "/255";
        }
    }
}

// In a window every frame is drawn and only what changed is drawn again: the frame on screen,
// once still, is the one a full redraw makes.
TEST(StillScreen, AStillWindowShowsWhatAFullRedrawDraws) {
    VirtualScreen screen;
    if (!screen.isRunning()) GTEST_SKIP() << "no Xvfb to open a window on";
    for (const char* renderer : kRenderers) {
        SCOPED_TRACE(renderer);
        TempDir dir;
        writeFile(dir.file("s.txt"), pauseScript("shown " + dir.file("shown.png") + "\nscreenshot " +
                                                 dir.file("full.png") + "\n"));
        const RunResult result =
            runOvivolley({"--renderer", renderer, "--start", "classic:1", "--seed", "1", "--no-service",
                          "--script", dir.file("s.txt"), "--data-dir", dir.file("data")},
                         screen.environment());
        ASSERT_EQ(result.status, 0) << result.errorOutput;
        const Difference difference =
            differenceOf(decodePng(dir.file("shown.png")), decodePng(dir.file("full.png")));
        EXPECT_EQ(difference.pixels, 0u) << "up to " << difference.most << "/255";
    }
}

}  // namespace
}  // namespace e2e
