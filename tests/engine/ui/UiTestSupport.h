#pragma once

#include <string>
#include <vector>

#include "EngineTestSupport.h"
#include "engine/render/Image.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/Renderer.h"
#include "engine/resource/TextureCache.h"
#include "engine/scene/Scene.h"

namespace engine::testing {

// Keeps every frame's triangles and clip changes so tests can look at what was drawn.
class RecordingBackend : public RenderBackend {
public:
    bool wantsPixels() const override { return true; }
    void beginFrame() override {
        commands.clear();
        clips.clear();
    }
    void drawTriangles(const TrianglesCommand& command) override { commands.push_back(command); }
    void endFrame() override {}
    void setClipRect(const Rect* worldRect) override {
        clips.push_back(worldRect ? *worldRect : Rect{-1, -1, -1, -1});
    }

    std::vector<TrianglesCommand> commands;
    std::vector<Rect> clips;  // {-1, -1, -1, -1} marks "no clip"
};

// A scene on stage, touches in design units, and pictures made from raw pixels.
class UiTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        savedContentScale = director().getContentScaleFactor();
        director().setContentScaleFactor(1);  // a picture's pixels are its units
        scene = Scene::create();
        director().runWithScene(scene);
        runFrames(1);
    }
    void TearDown() override {
        director().getRenderer()->setBackend(nullptr);
        EngineTest::TearDown();
        director().setContentScaleFactor(savedContentScale);
        for (const std::string& name : madePictures) TextureCache::shared().removeTextureForKey(name);
    }

    // A plain picture of width × height pixels, found afterwards by Sprite::create(name).
    void makePicture(const std::string& name, int width, int height) {
        std::vector<uint8_t> rgba(static_cast<size_t>(width) * static_cast<size_t>(height) * 4, 255);
        Image* image = Image::createWithRawData(width, height, std::move(rgba));
        ASSERT_NE(image, nullptr);
        TextureCache::shared().removeTextureForKey(name);
        ASSERT_NE(TextureCache::shared().addImage(image, name), nullptr);
        madePictures.push_back(name);
    }

    // The fixture draws 320 × 480 units on 640 × 960 pixels, y down.
    static Vec2 toPixels(const Vec2& unit) { return {unit.x * 2, 960 - unit.y * 2}; }
    static void touch(EventTouch::Phase phase, const Vec2& unit, int id = 1) {
        director().queueTouch(phase, id, toPixels(unit));
    }
    static void down(const Vec2& unit) { touch(EventTouch::Phase::BEGAN, unit); }
    static void move(const Vec2& unit) { touch(EventTouch::Phase::MOVED, unit); }
    static void up(const Vec2& unit) { touch(EventTouch::Phase::ENDED, unit); }
    // Down, then each point as a move in its own frame, then up at the last one.
    static void drag(const std::vector<Vec2>& path) {
        down(path.front());
        runFrames(1);
        for (size_t i = 1; i < path.size(); ++i) {
            move(path[i]);
            runFrames(1);
        }
        up(path.back());
        runFrames(1);
    }
    // `steps` evenly spaced points after `from`, ending at `to`.
    static std::vector<Vec2> line(const Vec2& from, const Vec2& to, int steps) {
        std::vector<Vec2> path{from};
        for (int i = 1; i <= steps; ++i)
            path.push_back(from.lerp(to, static_cast<float>(i) / static_cast<float>(steps)));
        return path;
    }
    static void tap(const Vec2& unit) {
        down(unit);
        up(unit);
        runFrames(1);
    }

    RecordingBackend& recordFrames() {
        director().getRenderer()->setBackend(&backend);
        return backend;
    }

    Scene* scene = nullptr;
    float savedContentScale = 1;
    RecordingBackend backend;
    std::vector<std::string> madePictures;
};

}  // namespace engine::testing
