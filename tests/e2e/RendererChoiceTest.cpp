// The two renderers show the same game: a Classic field, aimed, drawn by the GPU and in software.
#include <gtest/gtest.h>

#include <cstdlib>

#include "OvivolleyRun.h"

namespace e2e {
namespace {

// Runs the program once and decodes the picture it saved. Each call overwrites script.txt, so
// calls sharing a directory must follow one another; the picture and the data directory carry the
// renderer's name, so neither run starts from the other's saves.
Picture screenshotWith(const std::string& renderer, const TempDir& dir) {
    const std::string shot = dir.file(renderer + ".png");
    // No release follows the move, so the shot is taken with the aim still held.
    writeFile(dir.file("script.txt"), "wait 1\ndown 200 300\nmove 120 420\nframes 2\nscreenshot " + shot + "\n");
    // Start, seed and screen are the same for both runs, leaving the renderer as the only intended
    // difference.
    const RunResult result = runOvivolley({"--headless", "--renderer", renderer, "--start", "classic:2", "--seed", "5",
                                           "--screen", "480x640", "--no-service", "--script", dir.file("script.txt"),
                                           "--data-dir", dir.file("data-" + renderer)});
    EXPECT_EQ(result.status, 0) << result.errorOutput;
    return decodePng(shot);
}

TEST(RendererChoice, TheGpuAndTheSoftwareRendererShowTheSameField) {
    TempDir dir;
    const Picture gpu = screenshotWith("gpu", dir);
    const Picture software = screenshotWith("software", dir);
    ASSERT_EQ(gpu.width, software.width);
    ASSERT_EQ(gpu.height, software.height);
    ASSERT_GT(gpu.width, 0);
    size_t far = 0;
    double total = 0;
    for (int y = 0; y < gpu.height; ++y) {
        for (int x = 0; x < gpu.width; ++x) {
            int sum = 0;
            for (int c = 0; c < 3; ++c) sum += std::abs(gpu.at(x, y)[c] - software.at(x, y)[c]);
            total += sum;
            // The sum covers three channels, so the limit is an average of 16 each: differences of
            // 20, 20 and 8 make 48 and still pass.
            far += sum > 48;
        }
    }
    const auto count = static_cast<size_t>(gpu.width) * static_cast<size_t>(gpu.height);
    // Edges differ by a little: the GPU filters the full-size pictures, software the prepared ones.
    EXPECT_LT(total / static_cast<double>(count * 3), 4.0) << "mean difference a channel";
    // Catches what the mean hides: a tenth of the pixels off by 60 gives a mean of only 2, yet
    // exceeds one in sixteen.
    EXPECT_LT(far, count / 16) << "pixels far apart, of " << count;
}

TEST(RendererChoice, AnUnknownRendererIsRefused) {
    const RunResult result = runOvivolley({"--headless", "--frames", "1", "--renderer", "vulkan"});
    EXPECT_EQ(result.status, 2);
    EXPECT_NE(result.errorOutput.find("--renderer wants auto, gpu or software"), std::string::npos) << result.errorOutput;
}

}  // namespace
}  // namespace e2e
