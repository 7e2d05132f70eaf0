#pragma once

#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "EngineTestSupport.h"
#include "engine/core/Frame.h"
#include "engine/core/Log.h"
#include "engine/platform/sdl/Display.h"
#include "engine/platform/ImageDecoder.h"
#include "engine/render/Image.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"

namespace engine::testing {

// SDL must pick its headless drivers before anything starts it.
inline void useHeadlessDrivers() {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
}

// The headless display the media tests of one process share (a GL context per test is slow);
// closed by a test environment before SDL's own teardown at exit.
class SharedDisplay : public ::testing::Environment {
public:
    static Display* get() {
        if (!instance().display) {
            useHeadlessDrivers();
            DisplayConfig config;
            config.headless = true;
            config.width = 640;
            config.height = 960;
            config.renderer = RendererChoice::GPU;  // the other renderer is held to agree with it
            instance().display = Display::open(config, Director::getInstance()->getView());
        }
        return instance().display.get();
    }
    void TearDown() override { close(); }
    // Before a window opens: SDL runs one video driver at a time.
    static void close() { instance().display.reset(); }

private:
    static SharedDisplay& instance();
    std::unique_ptr<Display> display;
};

inline SharedDisplay& SharedDisplay::instance() {
    static SharedDisplay* shared = [] {
        auto* environment = new SharedDisplay();
        ::testing::AddGlobalTestEnvironment(environment);  // gtest owns it from here
        return environment;
    }();
    return *shared;
}

// Solid or per-pixel pictures made in memory.
inline std::vector<uint8_t> solidPixels(int width, int height, Color4B color) {
    std::vector<uint8_t> rgba;
    rgba.reserve(static_cast<size_t>(width * height * 4));
    for (int i = 0; i < width * height; ++i) rgba.insert(rgba.end(), {color.r, color.g, color.b, color.a});
    return rgba;
}

inline Texture* solidTexture(int width, int height, Color4B color) {
    return Texture::createWithImage(Image::createWithRawData(width, height, solidPixels(width, height, color)));
}

// Four coloured quarters: top-left red, top-right green, bottom-left blue, bottom-right white.
inline Texture* quarteredTexture(int width, int height) {
    std::vector<uint8_t> rgba;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const bool right = x >= width / 2, bottom = y >= height / 2;
            Color4B c = !bottom ? (right ? Color4B{0, 255, 0, 255} : Color4B{255, 0, 0, 255})
                                : (right ? Color4B{255, 255, 255, 255} : Color4B{0, 0, 255, 255});
            rgba.insert(rgba.end(), {c.r, c.g, c.b, c.a});
        }
    }
    return Texture::createWithImage(Image::createWithRawData(width, height, std::move(rgba)));
}

// Colours equal within `tolerance` per channel (filtering and blending round differently on
// different renderers).
inline ::testing::AssertionResult near(Color4B actual, Color4B expected, int tolerance = 3) {
    auto close = [tolerance](int a, int b) { return std::abs(a - b) <= tolerance; };
    if (close(actual.r, expected.r) && close(actual.g, expected.g) && close(actual.b, expected.b)) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "got (" << int(actual.r) << ", " << int(actual.g) << ", " << int(actual.b)
                                         << "), expected (" << int(expected.r) << ", " << int(expected.g) << ", "
                                         << int(expected.b) << ")";
}

inline const Color4B BLACK{0, 0, 0, 255}, RED{255, 0, 0, 255}, GREEN{0, 255, 0, 255}, BLUE{0, 0, 255, 255},
    WHITE{255, 255, 255, 255};

// Renders headless on the shared display: a 320 × 480 design on a 640 × 960 frame at content
// scale 2, so a picture's pixels land one to one on the frame.
class MediaTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        installImageDecoder();
        _savedScale = contentScaleFactor();
        setContentScaleFactor(2);
        _display = SharedDisplay::get();
        ASSERT_NE(_display, nullptr) << "no headless display";
        renderer().setBackend(&_display->backend());
    }
    void TearDown() override {
        renderer().setBackend(nullptr);
        EngineTest::TearDown();
        setContentScaleFactor(_savedScale);
    }

    static Renderer& renderer() { return *director().getRenderer(); }
    SdlRenderBackend& backend() { return _display->backend(); }

    // Runs one frame and returns its pixels.
    Image* renderFrame() {
        backend().requestCapture();
        runFrames(1);
        return backend().getLastCapture();
    }
    // The frame pixel under a design point.
    static Color4B at(Image* frame, Vec2 design) {
        const Vec2 pixel = director().getView().convertDesignToFrame(design);
        return frame->pixelAt(static_cast<int>(pixel.x), static_cast<int>(pixel.y));
    }

    Display* _display = nullptr;
    float _savedScale = 1;
};

// A fresh directory removed with its contents.
class ScratchDir {
public:
    ScratchDir() {
        static std::atomic<int> counter{0};
        _path = std::filesystem::temp_directory_path() /
                ("ovivolley-media-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        std::filesystem::create_directories(_path);
    }
    ~ScratchDir() {
        std::error_code ignored;
        std::filesystem::remove_all(_path, ignored);
    }
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;
    std::string path() const { return _path.string(); }
    std::string file(const std::string& name) const { return (_path / name).string(); }

private:
    std::filesystem::path _path;
};

// The engine's log lines while it lives.
class LogLines {
public:
    LogLines() {
        setLogSink([this](const std::string& line) { lines.push_back(line); });
    }
    ~LogLines() { setLogSink({}); }
    LogLines(const LogLines&) = delete;
    LogLines& operator=(const LogLines&) = delete;
    size_t countContaining(const std::string& part) const {
        size_t count = 0;
        for (const std::string& line : lines) count += line.find(part) != std::string::npos;
        return count;
    }
    std::vector<std::string> lines;
};

}  // namespace engine::testing
