// What a drawing target draws of each frame: nothing when nothing changed, the changed parts
// otherwise, and the same pixels either way; and the software renderer against the GPU one.
#include "DemoScene.h"
#include "engine/action/Move.h"
#include "engine/action/Rotate.h"

namespace engine::testing {
namespace {

// A software target that wants every frame's pixels, as a shown window does.
class FramePresentTest : public MediaTest {
protected:
    // Opens a second display next to the one of the base fixture and points the shared renderer at
    // it. The base set-up goes first because the director's view is passed to the new display.
    void SetUp() override {
        MediaTest::SetUp();
        DisplayConfig config;
        config.headless = true;
        config.width = 640;
        config.height = 960;
        config.renderer = RendererChoice::SOFTWARE;
        _software = Display::open(config, director().getView());
        // A failed open ends SetUp here, before the pointer is used; TearDown still runs and copes
        // with an empty _software.
        ASSERT_NE(_software, nullptr);
        // The tests read counters and pixels of ordinary frames without asking for a capture, so
        // those frames have to be drawn anyway.
        _software->backend().setDrawing(true);
        renderer().setBackend(&_software->backend());
    }
    // Order matters: the scene goes first, then the renderer lets go of the backend, and only then
    // is the display that owns the backend destroyed. Otherwise the renderer would keep a dangling
    // pointer.
    void TearDown() override {
        director().reset();
        renderer().setBackend(nullptr);
        _software.reset();
        MediaTest::TearDown();
    }
    // A reference and not a snapshot, so tests copy the counters they want to compare across
    // frames.
    const SdlRenderBackend::Stats& stats() const { return _software->backend().getStats(); }
    // What the target holds now, without drawing anything.
    std::vector<uint8_t> pixelsOnTarget() const {
        std::vector<uint8_t> pixels(640 * 960 * 4);
        SDL_RenderReadPixels(_software->renderer(), nullptr, SDL_PIXELFORMAT_RGBA32, pixels.data(), 640 * 4);
        // Alpha is forced to opaque, so comparing these bytes with an opaque capture comes down to
        // the colour channels.
        for (size_t i = 3; i < pixels.size(); i += 4) pixels[i] = 255;
        return pixels;
    }

    // Owns the backend that the renderer borrows between SetUp and TearDown.
    std::unique_ptr<Display> _software;
};

// Puts one egg above a plain colour layer and runs the scene, but draws no frame yet. The sprite
// is handed back through the reference so that a test can move it.
Scene* sceneWithSprite(Sprite*& sprite) {
    Scene* scene = Scene::create();
    scene->addChild(LayerColor::create({30, 60, 90, 255}));
    sprite = Sprite::createWithTexture(eggTexture(Color3B::RED));
    sprite->setPosition(100, 200);
    scene->addChild(sprite, 1);
    Director::getInstance()->runWithScene(scene);
    return scene;
}

TEST_F(FramePresentTest, AStillSceneDrawsItsFirstFrameAndThenNothingForASecond) {
    Sprite* sprite = nullptr;
    sceneWithSprite(sprite);
    runFrames(1);
    // Read after the first frame, so the 60 frames that follow must add nothing to one counter and
    // exactly 60 to the other.
    const uint64_t presented = stats().presentedFrames, unchanged = stats().unchangedFrames;
    runFrames(60);
    EXPECT_EQ(stats().presentedFrames, presented);
    EXPECT_EQ(stats().unchangedFrames, unchanged + 60);
}

TEST_F(FramePresentTest, AMovedSpriteRedrawsOnlyAroundWhereItWasAndWhereItIs) {
    Sprite* sprite = nullptr;
    sceneWithSprite(sprite);
    // Gets the initial drawing out of the way, so the damage read later comes from the move alone.
    runFrames(2);
    const uint64_t presented = stats().presentedFrames;
    const Rect before = sprite->getBoundingBox();
    sprite->setPosition(230, 120);
    const Rect after = sprite->getBoundingBox();
    runFrames(1);
    ASSERT_EQ(stats().presentedFrames, presented + 1);
    const Damage& damage = stats().lastDamage;
    ASSERT_FALSE(damage.full);
    ASSERT_FALSE(damage.rects.empty());
    // In frame pixels (2 a unit, y down), with two pixels of margin.
    auto pixels = [](const Rect& r) {
        // A left edge at 90 gives 90 × 2 - 2 = 178, and a top edge at 220 gives (480 - 220) × 2 -
        // 2 = 518. Sizes grow by 4 because the margin is on both sides.
        return PixelRect{static_cast<int>(r.getMinX() * 2) - 2, static_cast<int>((480 - r.getMaxY()) * 2) - 2,
                         static_cast<int>(r.size.width * 2) + 4, static_cast<int>(r.size.height * 2) + 4};
    };
    const PixelRect was = pixels(before), is = pixels(after);
    int64_t inside = 0;
    for (const PixelRect& r : damage.rects) {
        // Each piece has to fit in one of the two boxes; a single rectangle spanning both places
        // would fail.
        EXPECT_TRUE(was.contains(r) || is.contains(r)) << r.x << "," << r.y << " " << r.w << "x" << r.h;
        inside += r.area();
    }
    // Keeps the test from passing on a few tiny pieces: together they must cover at least about
    // half of both boxes.
    EXPECT_GE(inside, was.area() / 2 + is.area() / 2);
}

TEST_F(FramePresentTest, FramesDrawnInPiecesEndAsAWholeRedrawWouldDrawThem) {
    Scene* scene = makeDemoScene();
    director().runWithScene(scene);
    runFrames(1);
    // Sprites drifting, turning and fading over the demo's pictures.
    for (int i = 0; i < 4; ++i) {
        // Every egg gets its own red, place, opacity and path. For i = 3 that is red 180, opacity
        // 240 and a move of (53.2, -21.3); the fractions put sprites between whole pixels.
        Sprite* egg = Sprite::createWithTexture(eggTexture({static_cast<uint8_t>(60 * i), 200, 90}));
        egg->setPosition(40.0f + 60 * i, 120.0f + 50 * i);
        egg->setOpacity(static_cast<uint8_t>(120 + 40 * i));
        scene->addChild(egg, 5);
        egg->runAction(MoveBy::create(0.5f, {13.3f * (i + 1), -7.1f * i}));
        // Eggs 1 and 3 turn while they move, so the damage must follow a changing outline too.
        if (i % 2) egg->runAction(RotateBy::create(0.5f, 40));
    }
    runFrames(30);  // the actions end in the last of these
    // The last frame must still have been a partial one, or the comparison below would say nothing
    // about drawing in pieces.
    EXPECT_FALSE(stats().lastDamage.full);
    const std::vector<uint8_t> pieces = pixelsOnTarget();
    // All actions have ended, so the captured frame shows the same scene that the target already
    // holds.
    _software->backend().requestCapture();
    runFrames(1);
    Image* whole = _software->backend().getLastCapture();
    ASSERT_NE(whole, nullptr);
    ASSERT_EQ(whole->dataSize(), pieces.size());
    size_t differing = 0;
    // Compared byte by byte with no tolerance: a single stale pixel left by a partial redraw fails
    // the test.
    for (size_t i = 0; i < pieces.size(); ++i) differing += pieces[i] != whole->data()[i];
    EXPECT_EQ(differing, 0u);
}

// A picture that comes to rest at a new scale is drawn interpolated until that scale settles and
// its own copy is prepared; the frames that follow, unchanged, still draw it until then, so the
// still frame is what a whole redraw draws, and a screenshot taken any time after shows it.
TEST_F(FramePresentTest, AStillFrameEndsAsAWholeRedrawWouldDrawItWhilePicturesSettle) {
    Sprite* sprite = nullptr;
    sceneWithSprite(sprite);
    sprite->setScale(1.5f);
    runFrames(1);  // a first drawing: prepared at its scale at once
    sprite->setScale(0.77f);
    runFrames(1);  // drawn from another copy, interpolated: one vote for this scale
    const uint64_t settling = stats().settlingFrames;
    runFrames(30);
    EXPECT_GT(stats().settlingFrames, settling) << "unchanged frames drawn while the picture settled";
    EXPECT_LT(stats().settlingFrames, settling + 10) << "and only until it had";
    const std::vector<uint8_t> still = pixelsOnTarget();
    _software->backend().requestCapture();
    runFrames(1);
    Image* whole = _software->backend().getLastCapture();
    ASSERT_NE(whole, nullptr);
    ASSERT_EQ(whole->dataSize(), still.size());
    size_t differing = 0;
    for (size_t i = 0; i < still.size(); ++i) differing += still[i] != whole->data()[i];
    EXPECT_EQ(differing, 0u);
}

// The demo's pictures, tints, turned and flipped sprites and polygons, drawn by each renderer.
TEST_F(FramePresentTest, TheSoftwareRendererDrawsWhatTheGpuOneDraws) {
    // Builds the same scene afresh on the given display. The result is a RefPtr, so the first
    // picture stays alive while the second display draws.
    auto draw = [&](Display& display) -> RefPtr<Image> {
        director().reset();
        renderer().setBackend(&display.backend());
        Scene* scene = makeDemoScene();
        Sprite* turned = Sprite::createWithTexture(quarteredTexture(80, 80));
        turned->setPosition(240, 400);
        turned->setRotation(30);
        turned->setFlippedX(true);
        scene->addChild(turned, 5);
        Sprite* shrunk = Sprite::createWithTexture(eggTexture({40, 90, 220}));
        shrunk->setPosition(60, 420);
        // Unequal factors shrink the picture one way and stretch it the other, so both renderers
        // have to resample it.
        shrunk->setScale(0.7f, 1.3f);
        shrunk->setColor({250, 200, 120});
        scene->addChild(shrunk, 5);
        director().runWithScene(scene);
        // Asked for before the frame runs, since it is that next frame which gets captured.
        display.backend().requestCapture();
        runFrames(1);
        return display.backend().getLastCapture();
    };
    RefPtr<Image> gpu = draw(*_display);
    RefPtr<Image> software = draw(*_software);
    ASSERT_TRUE(gpu && software);
    ASSERT_EQ(gpu->dataSize(), software->dataSize());
    size_t far = 0;
    double total = 0;
    const size_t count = gpu->dataSize() / 4;
    for (size_t p = 0; p < count; ++p) {
        int sum = 0;
        // Alpha is left out. The bytes are promoted to int before the subtraction, so a negative
        // difference survives until abs.
        for (size_t c = 0; c < 3; ++c) sum += std::abs(gpu->data()[p * 4 + c] - software->data()[p * 4 + c]);
        total += sum;
        // The limit is on the sum of three channels: differences of 16, 16 and 16 make 48 and
        // still pass, while 20, 20 and 10 count as far.
        far += sum > 48;
    }
    // Small rounding differences are accepted everywhere, larger ones only on few pixels: of 640 ×
    // 960 = 614400, fewer than 12288 may be far apart.
    EXPECT_LT(total / static_cast<double>(count * 3), 2.0) << "mean difference a channel";
    EXPECT_LT(far, count / 50) << "pixels far apart, of " << count;
}

}  // namespace
}  // namespace engine::testing
