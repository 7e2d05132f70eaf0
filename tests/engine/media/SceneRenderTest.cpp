// Pixels of the scene graph's drawing, read back from a headless frame.
#include "MediaTestSupport.h"
#include "engine/core/AutoreleasePool.h"
#include "engine/resource/SpriteFrame.h"
#include "engine/scene/Layer.h"
#include "engine/scene/ProgressTimer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteBatchNode.h"

namespace engine::testing {
namespace {

// Draws small scenes on the headless display and judges them by the colours at chosen points, or
// by call and triangle counts where the way of drawing matters. A test usually starts a scene with
// runScene, fills it with spriteAt and takes the picture from renderFrame; at() then finds the
// pixel under a design point and near() compares its colour, leaving alpha out. Tests that loop
// over cases reset the director each time, so that no earlier scene shows through. Design y grows
// upwards while picture rows run downwards, which matters wherever the two meet.
class SceneRenderTest : public MediaTest {
protected:
    Scene* runScene() {
        Scene* scene = Scene::create();
        director().runWithScene(scene);
        return scene;
    }
    // Without a parent the sprite is only placed, `z` is unused and the caller has to add it to a
    // scene itself.
    static Sprite* spriteAt(Texture* texture, Vec2 position, int z = 0, Node* parent = nullptr) {
        Sprite* sprite = Sprite::createWithTexture(texture);
        sprite->setPosition(position);
        if (parent) parent->addChild(sprite, z);
        return sprite;
    }
};

TEST_F(SceneRenderTest, SpriteShowsItsColourWhereItIsAndNothingElsewhere) {
    Scene* scene = runScene();
    Sprite* sprite = spriteAt(solidTexture(60, 64, RED), {100, 200});
    scene->addChild(sprite);
    // 60 × 64 pixels at content scale 2 are 30 × 32 units.
    EXPECT_EQ(sprite->getContentSize(), Size(30, 32));
    Image* frame = renderFrame();
    ASSERT_NE(frame, nullptr);
    // Centred on (100, 200), the sprite spans 85 to 115 across and 184 to 216 up, so the nearest
    // probes lie one unit to either side of an edge.
    EXPECT_TRUE(near(at(frame, {100, 200}), RED));
    EXPECT_TRUE(near(at(frame, {86, 185}), RED));    // just inside the lower-left corner
    EXPECT_TRUE(near(at(frame, {84, 200}), BLACK));  // just outside the left edge
    EXPECT_TRUE(near(at(frame, {100, 217}), BLACK));
    EXPECT_TRUE(near(at(frame, {250, 400}), BLACK));
}

TEST_F(SceneRenderTest, HigherZOrderDrawsOnTopAndArrivalBreaksTies) {
    Scene* scene = runScene();
    // Each sprite is 40 units wide. Red covers 80 to 120 and green 90 to 130, so 105 lies in both
    // and shows the winner, while 125 shows that green was drawn at all. Blue and white repeat
    // this at 205 and 185.
    spriteAt(solidTexture(80, 80, RED), {100, 100}, 2, scene);
    spriteAt(solidTexture(80, 80, GREEN), {110, 100}, 1, scene);  // later but lower: under red
    spriteAt(solidTexture(80, 80, BLUE), {200, 100}, 0, scene);
    spriteAt(solidTexture(80, 80, WHITE), {210, 100}, 0, scene);  // same z, later: on top
    Image* frame = renderFrame();
    EXPECT_TRUE(near(at(frame, {105, 100}), RED));
    EXPECT_TRUE(near(at(frame, {125, 100}), GREEN));
    EXPECT_TRUE(near(at(frame, {205, 100}), WHITE));
    EXPECT_TRUE(near(at(frame, {185, 100}), BLUE));
}

TEST_F(SceneRenderTest, OpacityAndTintMultiplyTheTexture) {
    struct Case {
        Color4B texel;
        Color3B tint;
        uint8_t opacity;
        Color4B expected;  // over a blue background
    };
    // Tint multiplies the texel and opacity its alpha, then the result is blended over blue. In
    // the last row alpha is 128/255 × 128/255, about 0.25: green becomes 255 × 0.25, about 64, and
    // 191 of the blue remains.
    const Case cases[] = {
        {WHITE, Color3B::WHITE, 255, WHITE},
        {WHITE, Color3B::RED, 255, RED},
        {WHITE, {128, 128, 128}, 255, {128, 128, 128, 255}},
        {WHITE, Color3B::WHITE, 128, {128, 128, 255, 255}},
        {RED, Color3B::WHITE, 0, BLUE},
        {{255, 0, 0, 128}, Color3B::WHITE, 255, {128, 0, 127, 255}},  // the picture's own alpha
        {{255, 255, 255, 128}, Color3B::GREEN, 128, {0, 64, 191, 255}},
    };
    for (const Case& c : cases) {
        director().reset();
        Scene* scene = runScene();
        scene->addChild(LayerColor::create(BLUE));
        Sprite* sprite = spriteAt(solidTexture(20, 20, c.texel), {50, 50}, 1, scene);
        sprite->setColor(c.tint);
        sprite->setOpacity(c.opacity);
        Image* frame = renderFrame();
        EXPECT_TRUE(near(at(frame, {50, 50}), c.expected))
            << "tint " << int(c.tint.r) << "," << int(c.tint.g) << " opacity " << int(c.opacity);
    }
}

// Quarters: top-left red, top-right green, bottom-left blue, bottom-right white.
TEST_F(SceneRenderTest, RotationAndFlipsMoveTheQuarters) {
    struct Case {
        const char* name;
        float rotation;
        bool flipX, flipY;
        Color4B topLeft, topRight, bottomLeft, bottomRight;
    };
    // The colours are named by where they appear on the screen, not by their place in the picture.
    // Turned 90° clockwise, the blue lower-left quarter comes to the upper left and red moves on
    // to the upper right.
    const Case cases[] = {
        {"upright", 0, false, false, RED, GREEN, BLUE, WHITE},
        {"90 clockwise", 90, false, false, BLUE, RED, WHITE, GREEN},
        {"180", 180, false, false, WHITE, BLUE, GREEN, RED},
        {"flipped x", 0, true, false, GREEN, RED, WHITE, BLUE},
        {"flipped y", 0, false, true, BLUE, WHITE, RED, GREEN},
    };
    for (const Case& c : cases) {
        director().reset();
        Scene* scene = runScene();
        Sprite* sprite = spriteAt(quarteredTexture(80, 80), {160, 240}, 0, scene);
        sprite->setRotation(c.rotation);
        sprite->setFlippedX(c.flipX);
        sprite->setFlippedY(c.flipY);
        Image* frame = renderFrame();
        // The sprite is 40 units wide around (160, 240), so ten units off the centre each way is
        // the middle of a quarter; y 250 is the upper half.
        EXPECT_TRUE(near(at(frame, {150, 250}), c.topLeft)) << c.name;
        EXPECT_TRUE(near(at(frame, {170, 250}), c.topRight)) << c.name;
        EXPECT_TRUE(near(at(frame, {150, 230}), c.bottomLeft)) << c.name;
        EXPECT_TRUE(near(at(frame, {170, 230}), c.bottomRight)) << c.name;
    }
}

TEST_F(SceneRenderTest, SpriteTurned45DegreesReachesItsCornersAlongTheAxes) {
    Scene* scene = runScene();
    Sprite* sprite = spriteAt(solidTexture(80, 80, WHITE), {160, 240}, 0, scene);
    sprite->setRotation(45);
    Image* frame = renderFrame();
    // About 28.3 units, where the upright square reaches only 20 along an axis. The white probes
    // at 26.3 therefore fail without the turn, and the black ones at 30.3 fail if the sprite is
    // drawn too large.
    const float halfDiagonal = 20 * std::sqrt(2.0f);  // 40 × 40 units
    for (Vec2 direction : {Vec2{1, 0}, Vec2{-1, 0}, Vec2{0, 1}, Vec2{0, -1}}) {
        EXPECT_TRUE(near(at(frame, Vec2{160, 240} + direction * (halfDiagonal - 2)), WHITE));
        EXPECT_TRUE(near(at(frame, Vec2{160, 240} + direction * (halfDiagonal + 2)), BLACK));
    }
    // The upright square's corner is cut off by the turn.
    EXPECT_TRUE(near(at(frame, {178, 258}), BLACK));
}

// A sheet with one picture stored turned 90° clockwise and trimmed inside a larger box.
TEST_F(SceneRenderTest, SheetFrameDrawsWithItsRectRotationAndOffset) {
    const int w = 20, h = 30;  // the picture, upright, in pixels
    Texture* upright = quarteredTexture(w, h);
    const Image* picture = upright->getImage();
    // Sheet: 64 × 64 pixels, the picture turned clockwise at (10, 6), i.e. h × w pixels.
    std::vector<uint8_t> sheet = solidPixels(64, 64, {255, 0, 255, 255});
    // Row `ry` of the turned picture is column `ry` of the upright one, read from the bottom up.
    // Sheet pixel (0, 0) of the region takes picture pixel (0, 29), so the lower-left corner lands
    // at the upper left, as a clockwise turn requires.
    for (int ry = 0; ry < w; ++ry) {
        for (int rx = 0; rx < h; ++rx) {
            const Color4B c = picture->pixelAt(ry, h - 1 - rx);
            // Four bytes per pixel, in rows of 64: the region's first pixel starts at (6 × 64 +
            // 10) × 4 = 1576. This local hides the fixture's at() inside the loop.
            const size_t at = (static_cast<size_t>(6 + ry) * 64 + static_cast<size_t>(10 + rx)) * 4;
            sheet[at] = c.r, sheet[at + 1] = c.g, sheet[at + 2] = c.b, sheet[at + 3] = c.a;
        }
    }
    // The rect given to the frame below keeps the upright size of 20 × 30, although the turned
    // picture covers 30 × 20 pixels of the sheet; the `true` after it marks the turn.
    Texture* texture = Texture::createWithImage(Image::createWithRawData(64, 64, std::move(sheet)));
    // Untrimmed 40 × 50 pixels; the trimmed pixels sit 4 right and 6 up of the centre.
    SpriteFrame* frame = SpriteFrame::create(texture, {10, 6, w, h}, true, {4, 6}, {40, 50});
    Scene* scene = runScene();
    Sprite* sprite = Sprite::createWithSpriteFrame(frame);
    sprite->setPosition(160, 240);
    scene->addChild(sprite);
    // The size comes from the untrimmed 40 × 50 pixels at scale 2, not from the trimmed rect.
    EXPECT_EQ(sprite->getContentSize(), Size(20, 25));

    Image* pixels = renderFrame();
    // The offset of (4, 6) pixels is (2, 3) units. The picture itself is 10 × 15 units, so it
    // spans 157 to 167 across, and the probe at 168 below is past its edge but still inside the
    // box, which ends at 170.
    const Vec2 centre{160 + 2, 240 + 3};  // the trimmed picture's centre, in units
    EXPECT_TRUE(near(at(pixels, centre + Vec2{-2.5f, 4}), RED));
    EXPECT_TRUE(near(at(pixels, centre + Vec2{2.5f, 4}), GREEN));
    EXPECT_TRUE(near(at(pixels, centre + Vec2{-2.5f, -4}), BLUE));
    EXPECT_TRUE(near(at(pixels, centre + Vec2{2.5f, -4}), WHITE));
    // Inside the untrimmed box, outside the trimmed pixels: nothing (and no magenta from the sheet).
    EXPECT_TRUE(near(at(pixels, {152, 230}), BLACK));
    EXPECT_TRUE(near(at(pixels, centre + Vec2{6, 0}), BLACK));
}

TEST_F(SceneRenderTest, ConsecutiveTrianglesOfOneTextureGoOutAsOneCall) {
    // Kept across the resets, which drain the autorelease pool.
    RefPtr<Texture> red = solidTexture(10, 10, RED);
    RefPtr<Texture> green = solidTexture(10, 10, GREEN);
    struct Case {
        const char* name;
        bool alternate;
        size_t calls;
    };
    // Sprites with the same texture join into one call as long as nothing else comes between them.
    // Alternating textures break the run at every sprite, so six sprites need six calls.
    for (const Case& c : {Case{"one texture", false, 1}, Case{"alternating", true, 6}}) {
        director().reset();
        Scene* scene = runScene();
        // The condition groups as (alternate && i % 2), so odd sprites are green only in the
        // alternating case. Sprite 1 stands at x 40, which is the point probed below.
        for (int i = 0; i < 6; ++i) spriteAt(c.alternate && i % 2 ? green.get() : red.get(), {20.0f + 20 * i, 50}, 0, scene);
        Image* frame = renderFrame();
        EXPECT_EQ(backend().getGeometryCallCount(), c.calls) << c.name;
        EXPECT_TRUE(near(at(frame, {40, 50}), c.alternate ? GREEN : RED)) << c.name;
    }
}

TEST_F(SceneRenderTest, BatchNodeDrawsItsSpritesInOneCall) {
    Texture* texture = solidTexture(10, 10, GREEN);
    Scene* scene = runScene();
    SpriteBatchNode* batch = SpriteBatchNode::createWithTexture(texture);
    scene->addChild(batch);
    for (int i = 0; i < 5; ++i) spriteAt(texture, {20.0f + 20 * i, 80}, 0, batch);
    // Moving the batch moves its sprites without touching them: the last goes from x 100 to 110,
    // and the first leaves x 20 for 30.
    batch->setPosition(10, 0);
    Image* frame = renderFrame();
    EXPECT_EQ(backend().getGeometryCallCount(), 1u);
    EXPECT_TRUE(near(at(frame, {110, 80}), GREEN));
    EXPECT_TRUE(near(at(frame, {20, 80}), BLACK));  // moved with the batch node
}

TEST_F(SceneRenderTest, ColourLayerFillsItsBoxWithItsOpacity) {
    Scene* scene = runScene();
    // The size is in design units and the position is the lower-left corner, so the box runs from
    // (10, 20) to (110, 70). Each probe lies two units inside or outside an edge.
    LayerColor* layer = LayerColor::create({0, 255, 0, 128}, 100, 50);
    layer->setPosition(10, 20);
    scene->addChild(layer);
    Image* frame = renderFrame();
    // Over the black frame an alpha of 128 leaves about half of the green.
    EXPECT_TRUE(near(at(frame, {12, 22}), {0, 128, 0, 255}));
    EXPECT_TRUE(near(at(frame, {108, 68}), {0, 128, 0, 255}));
    EXPECT_TRUE(near(at(frame, {112, 40}), BLACK));
    EXPECT_TRUE(near(at(frame, {50, 72}), BLACK));
}

TEST_F(SceneRenderTest, ProgressBarShowsItsShareFromTheMidpoint) {
    struct Case {
        const char* name;
        Vec2 midpoint, rate;
        float percentage;
        Vec2 shown, hidden;  // fractions of the bar's box
    };
    // The midpoint is where the bar grows from and the rate is the axis it grows along. Each pair
    // of points straddles the expected edge: at 25% from the left that is 0.25, between 0.2 and
    // 0.3. From the middle, 50% covers 0.25 to 0.75, so 0.7 shows and 0.8 does not.
    const Case cases[] = {
        {"left to right 25%", {0, 0.5f}, {1, 0}, 25, {0.2f, 0.5f}, {0.3f, 0.5f}},
        {"right to left 25%", {1, 0.5f}, {1, 0}, 25, {0.8f, 0.5f}, {0.7f, 0.5f}},
        {"bottom to top 25%", {0.5f, 0}, {0, 1}, 25, {0.5f, 0.2f}, {0.5f, 0.3f}},
        {"from the middle 50%", {0.5f, 0.5f}, {1, 0}, 50, {0.7f, 0.5f}, {0.8f, 0.5f}},
    };
    for (const Case& c : cases) {
        director().reset();
        Scene* scene = runScene();
        ProgressTimer* bar = ProgressTimer::create(Sprite::createWithTexture(solidTexture(200, 40, GREEN)));
        bar->setType(ProgressTimer::Type::BAR);
        bar->setMidpoint(c.midpoint);
        bar->setBarChangeRate(c.rate);
        bar->setPercentage(c.percentage);
        bar->setPosition(160, 240);
        scene->addChild(bar);
        Image* frame = renderFrame();
        const Vec2 origin{110, 230};  // 100 × 20 units centred
        auto point = [&](Vec2 f) { return origin + Vec2{f.x * 100, f.y * 20}; };
        EXPECT_TRUE(near(at(frame, point(c.shown)), GREEN)) << c.name;
        EXPECT_TRUE(near(at(frame, point(c.hidden)), BLACK)) << c.name;
    }
}

// Clips its children to its own box, as scrolling containers do.
class ClippingNode : public Node {
public:
    // The clip has to be in place before the children draw and gone before the next sibling, so
    // push and pop enclose the base visit. The base gets the parent's transform, just as this
    // method did; handing it `toWorld` would apply the node's own transform twice.
    void visit(Renderer& renderer, const AffineTransform& parentToWorld) override {
        const AffineTransform toWorld = getNodeToParentTransform().concat(parentToWorld);
        renderer.pushClip(toWorld.apply(Rect{Vec2::ZERO, getContentSize()}));
        Node::visit(renderer, parentToWorld);
        renderer.popClip();
    }
};

TEST_F(SceneRenderTest, ClipRectangleDropsDrawingOutsideIt) {
    Scene* scene = runScene();
    auto* clip = new ClippingNode();
    // Hands the creator's reference to the pool, so that the scene is what keeps the node alive
    // after addChild.
    clip->autorelease();
    clip->setContentSize({100, 60});
    clip->setPosition(50, 100);
    // Far larger than the 100 × 60 box, so the clip alone decides where red ends: 50 to 150 across
    // and 100 to 160 up.
    clip->addChild(LayerColor::create(RED, 320, 480));
    scene->addChild(clip);
    spriteAt(solidTexture(20, 20, GREEN), {20, 20}, 1, scene);  // after the clip: everywhere again
    Image* frame = renderFrame();
    EXPECT_TRUE(near(at(frame, {52, 102}), RED));
    EXPECT_TRUE(near(at(frame, {148, 158}), RED));
    EXPECT_TRUE(near(at(frame, {48, 130}), BLACK));
    EXPECT_TRUE(near(at(frame, {100, 162}), BLACK));
    EXPECT_TRUE(near(at(frame, {20, 20}), GREEN));
}

TEST_F(SceneRenderTest, HeadlessFramesWithoutScreenshotDrawNoPixels) {
    Scene* scene = runScene();
    spriteAt(solidTexture(20, 20, RED), {50, 50}, 0, scene);
    // runFrames rather than renderFrame, because the latter asks for a capture and that request is
    // what makes the renderer draw.
    runFrames(1);
    EXPECT_FALSE(renderer().wantsPixels());
    EXPECT_EQ(renderer().getDrawnTriangleCount(), 0u);
    ASSERT_NE(renderFrame(), nullptr);
    // One sprite is a rectangle made of two triangles.
    EXPECT_EQ(renderer().getDrawnTriangleCount(), 2u);
}

// A target of another shape: the design is letterboxed, and the bands continue what spans its
// edges (the red layer) but nothing narrower (the green picture), with either renderer.
TEST_F(SceneRenderTest, LetterboxBandsContinueTheBackdropOnEitherRenderer) {
    for (bool software : {false, true}) {
        DisplayConfig config;
        config.headless = true;
        config.width = 640;
        config.height = 1136;
        config.renderer = software ? RendererChoice::SOFTWARE : RendererChoice::GPU;
        // The view computes the letterbox from this size, so it has to match the display opened
        // next.
        director().getView().setFrameSize({640, 1136});
        std::unique_ptr<Display> tall = Display::open(config, director().getView());
        ASSERT_NE(tall, nullptr);
        EXPECT_EQ(tall->isAccelerated(), !software) << tall->rendererName();
        // backend() and renderFrame() belong to the shared display, so this test requests and
        // fetches its capture from `tall` directly.
        renderer().setBackend(&tall->backend());
        Scene* scene = runScene();
        scene->addChild(LayerColor::create(RED));
        // 50 units wide and centred on the design's top edge, so it would cover frame rows 38 to
        // 138 if it were not cut. Row 95 is inside the design and green; row 80 is in the band and
        // must be red, although the sprite would reach it.
        spriteAt(solidTexture(100, 100, GREEN), {160, 480}, 1, scene);  // half above the design
        tall->backend().requestCapture();
        runFrames(1);
        Image* frame = tall->backend().getLastCapture();
        ASSERT_NE(frame, nullptr);
        // 320 × 480 at scale 2 is 640 × 960, centred: 88-pixel bands above and below.
        EXPECT_TRUE(near(frame->pixelAt(320, 80), RED)) << software;
        EXPECT_TRUE(near(frame->pixelAt(320, 2), RED)) << software;
        EXPECT_TRUE(near(frame->pixelAt(320, 95), GREEN)) << software;
        EXPECT_TRUE(near(frame->pixelAt(10, 500), RED)) << software;
        // The design ends at row 88 + 960 = 1048, so this is just inside the lower band, and row
        // 1135 below is the last of the frame.
        EXPECT_TRUE(near(frame->pixelAt(10, 1050), RED)) << software;
        EXPECT_TRUE(near(frame->pixelAt(630, 1135), RED)) << software;
        // The order matters: the renderer must let go of the backend before `tall` is destroyed at
        // the end of this pass. The reset and the drain then release the scene and its textures
        // while the display that drew them still exists.
        renderer().setBackend(nullptr);
        director().reset();
        AutoreleasePool::shared().drain();
    }
}

}  // namespace
}  // namespace engine::testing
