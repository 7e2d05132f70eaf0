// What a play-field frame costs: 250 turned, tinted 60 × 64-pixel sprites and 6 filled polygons
// on a 640 × 1136 frame, headless on the accelerated renderer when there is one.
//
//  BM_EngineVsFloor  floor: the same triangles, prepared once, handed to SDL directly — one
//                    SDL_RenderGeometry call per texture (the sprites, then the plain polygons), the
//                    least this backend can cost; engine: our whole frame (scene-graph visit,
//                    commands, backend conversion and drawing); ratio = engine / floor
//  BM_SceneGraph     our frame without pixels (visit and command building only), as headless runs go
//
// Each drawn frame ends by reading back one pixel, so that the GPU work is inside the time.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <vector>

#include "engine/core/Frame.h"
#include "engine/director/Director.h"
#include "engine/platform/sdl/Display.h"
#include "engine/render/Quad.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"

namespace {

using namespace engine;

// Exactly twice the 320 × 568 design size the fixture sets, so both axes scale by 2 and SHOW_ALL
// leaves no bars at the sides.
constexpr int FRAME_W = 640, FRAME_H = 1136;
constexpr int SPRITES = 250, POLYGONS = 6;

// Six filled hexagons in one triangle list, as a draw node queues them.
class PolygonNode : public Node {
public:
    // Both the node's draw and the floor's preparation take their polygons from here, so the two
    // sides cannot drift apart in shape. A hexagon is a fan of 7 vertices (centre and 6 corners)
    // and 18 indices; six of them make 42 vertices and 108 indices, all in the node's own
    // coordinates.
    TrianglesCommand triangles() const {
        TrianglesCommand command;
        for (int p = 0; p < POLYGONS; ++p) {
            // Centres run from x = 30 to x = 290 in steps of 52. With a radius of 22 the hexagons
            // stay 8 units apart and within the 320-unit width.
            const Vec2 centre{30.0f + 52.0f * static_cast<float>(p), 60};
            // Taken before the centre is pushed, so it is the centre's own index: 0 for the first
            // hexagon, 7 for the second, 14 for the third.
            const auto first = static_cast<uint16_t>(command.vertices.size());
            command.vertices.push_back({centre, Color4B{255, 140, 40, 200}, {}});
            for (int k = 0; k < 6; ++k) {
                const double a = k * 3.14159265 / 3;
                command.vertices.push_back({centre + Vec2{22 * float(std::cos(a)), 22 * float(std::sin(a))},
                                            Color4B{255, 140, 40, 200}, {}});
            }
            for (uint16_t k = 0; k < 6; ++k) {
                // The remainder closes the fan: for k = 5 the triangle is centre, first + 6, first
                // + 1, back at the first corner.
                command.indices.insert(command.indices.end(),
                                       {first, uint16_t(first + 1 + k), uint16_t(first + 1 + (k + 1) % 6)});
            }
        }
        return command;
    }
    // Points are moved to world coordinates before they are queued. The floor uses the same points
    // untransformed, which matches while this node stays at its default place; moving or scaling
    // it means doing the same in buildFloor.
    void draw(Renderer& renderer, const AffineTransform& nodeToWorld) override {
        TrianglesCommand command = triangles();
        for (Vertex& v : command.vertices) v.position = nodeToWorld.apply(v.position);
        renderer.addTriangles(std::move(command));
    }
};

// A white ellipse filling 60 × 64 pixels, opaque inside and transparent outside. White lets the
// sprite's colour come through unchanged as the tint. The centre (29.5, 31.5) lies between pixels,
// so the shape is symmetric; the corner pixel (0, 0) gives about 0.97 + 0.97, more than 1, and is
// transparent.
Texture* eggTexture() {
    std::vector<uint8_t> rgba;
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 60; ++x) {
            const float nx = (static_cast<float>(x) - 29.5f) / 30, ny = (static_cast<float>(y) - 31.5f) / 32;
            const bool inside = nx * nx + ny * ny < 1;
            rgba.insert(rgba.end(), {255, 255, 255, static_cast<uint8_t>(inside ? 255 : 0)});
        }
    }
    return Texture::createWithImage(Image::createWithRawData(60, 64, std::move(rgba)));
}

// The play field, the headless display and the floor's prepared triangles, made once.
struct Fixture {
    // Declared first so that it is destroyed last: the floor texture below belongs to this
    // display's renderer. It stays null when no headless display could be opened, and then the
    // other members are left empty.
    std::unique_ptr<Display> display;
    RefPtr<Scene> scene;
    RefPtr<Texture> texture;
    // The floor's two batches in frame pixels, one drawn with the texture and one without.
    std::vector<SDL_Vertex> spriteVertices, polygonVertices;
    std::vector<int> spriteIndices, polygonIndices;
    sdl::TexturePtr floorTexture;

    Fixture() {
        // Has to come before the display is opened, since SDL picks its video driver when video
        // starts. The last argument replaces a value already in the environment.
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        Director& director = *Director::getInstance();
        setContentScaleFactor(2);
        director.getView().setFrameSize({FRAME_W, FRAME_H});
        director.getView().setDesignResolutionSize(320, 568, ResolutionPolicy::SHOW_ALL);
        DisplayConfig config;
        config.headless = true;
        config.width = FRAME_W;
        config.height = FRAME_H;
        display = Display::open(config, director.getView());
        if (!display) return;
        director.getRenderer()->setBackend(&display->backend());
        texture = eggTexture();
        buildScene();
        director.runWithScene(scene.get());
        director.mainLoop(1.0f / 60);  // the scene enters
        // Last, because it reads the sprites' transforms and the texture's image and creates a
        // texture on the display's renderer.
        buildFloor();
    }

    void buildScene() {
        scene = Scene::create();
        // A fixed seed, so that repeated runs of the same program measure the same layout.
        srand48(7);
        for (int i = 0; i < SPRITES; ++i) {
            Sprite* sprite = Sprite::createWithTexture(texture.get());
            sprite->setPosition(static_cast<float>(drand48() * 320), static_cast<float>(100 + drand48() * 460));
            sprite->setRotation(static_cast<float>(drand48() * 360));
            // Channels run from 80 to 255 (80 + 175), which just fits a byte.
            sprite->setColor({static_cast<uint8_t>(80 + lrand48() % 176), static_cast<uint8_t>(80 + lrand48() % 176),
                              static_cast<uint8_t>(80 + lrand48() % 176)});
            scene->addChild(sprite);
        }
        // Local order 1 puts the polygons over the sprites, the order in which floorFrame draws
        // its two batches.
        auto* polygons = new PolygonNode();
        polygons->autorelease();
        scene->addChild(polygons, 1);
    }

    // The same triangles in frame pixels, as SDL takes them.
    void buildFloor() {
        const View& view = Director::getInstance()->getView();
        auto toSdl = [&](const Vertex& v) {
            const Vec2 p = view.convertDesignToFrame(v.position);
            return SDL_Vertex{{p.x, p.y}, {v.color.r, v.color.g, v.color.b, v.color.a}, {v.texCoord.x, v.texCoord.y}};
        };
        for (Node* child : scene->getChildren()) {
            auto* sprite = dynamic_cast<Sprite*>(child);
            if (!sprite) continue;
            const Size size = sprite->getContentSize();
            // Alpha is a plain 255 because buildScene sets no opacity on the sprites; giving them
            // one would need the same here, or the floor would blend differently.
            TrianglesCommand quad = makeQuad(texture.get(), sprite->getNodeToWorldTransform(), {0, 0, size.width, size.height},
                                             {Vec2{0, 1}, {1, 1}, {0, 0}, {1, 0}}, Color4B{sprite->getColor(), 255});
            // A quad's indices count from its own first vertex, so they are shifted by the
            // vertices already stored: with four per sprite, the third sprite starts at 8.
            const int base = static_cast<int>(spriteVertices.size());
            for (const Vertex& v : quad.vertices) spriteVertices.push_back(toSdl(v));
            for (uint16_t i : quad.indices) spriteIndices.push_back(base + i);
        }
        for (const Vertex& v : PolygonNode().triangles().vertices) polygonVertices.push_back(toSdl(v));
        // No shift is needed here: triangles() already numbers its vertices across the six
        // hexagons, and they have a list of their own.
        for (uint16_t i : PolygonNode().triangles().indices) polygonIndices.push_back(i);
        const Image* image = texture->getImage();
        floorTexture.reset(SDL_CreateTexture(display->renderer(), SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC,
                                             image->width(), image->height()));
        SDL_UpdateTexture(floorTexture.get(), nullptr, image->data(), image->width() * 4);
        // SDL blends textured geometry by the texture's mode and untextured geometry by the
        // renderer's draw mode, so the sprites are set up here and the polygons in floorFrame.
        SDL_SetTextureBlendMode(floorTexture.get(), SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(floorTexture.get(), SDL_ScaleModeLinear);
    }

    // SDL may hold draw calls back in a batch; reading from the target makes it flush them and
    // wait for the result. Both kinds of frame end with this call, so its cost falls on each
    // alike.
    void finishGpuWork() const {
        uint32_t pixel = 0;
        const SDL_Rect one{0, 0, 1, 1};
        SDL_RenderReadPixels(display->renderer(), &one, SDL_PIXELFORMAT_RGBA32, &pixel, 4);
        benchmark::DoNotOptimize(pixel);
    }
};

// Built on the first call and shared by both benchmarks. The drawing switch therefore carries over
// from one to the other, which is why each sets it before measuring.
Fixture& fixture() {
    static Fixture shared;
    return shared;
}

using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

void floorFrame(Fixture& f) {
    SDL_Renderer* r = f.display->renderer();
    SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
    SDL_RenderClear(r);
    SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
    SDL_RenderGeometry(r, f.floorTexture.get(), f.spriteVertices.data(), static_cast<int>(f.spriteVertices.size()),
                       f.spriteIndices.data(), static_cast<int>(f.spriteIndices.size()));
    SDL_RenderGeometry(r, nullptr, f.polygonVertices.data(), static_cast<int>(f.polygonVertices.size()),
                       f.polygonIndices.data(), static_cast<int>(f.polygonIndices.size()));
    f.finishGpuWork();
}

void engineFrame(Fixture& f) {
    Director::getInstance()->mainLoop(1.0f / 60);
    f.finishGpuWork();
}

// Floor and engine frames alternate within one loop, so that load from elsewhere on the machine
// weighs on both alike and the ratio stays meaningful.
void BM_EngineVsFloor(benchmark::State& state) {
    Fixture& f = fixture();
    if (!f.display) return state.SkipWithError("no headless display");
    f.display->backend().setDrawing(true);
    for (int i = 0; i < 30; ++i) floorFrame(f), engineFrame(f);  // warm the driver's caches
    double floorTotal = 0, engineTotal = 0;
    // The time the library reports for an iteration covers a floor frame and an engine frame
    // together; the separate costs are in the counters below.
    for (auto _ : state) {
        Clock::time_point start = Clock::now();
        floorFrame(f);
        floorTotal += secondsSince(start);
        start = Clock::now();
        engineFrame(f);
        engineTotal += secondsSince(start);
    }
    f.display->backend().setDrawing(false);
    // At least 1, so the averages below cannot divide by zero.
    const auto n = static_cast<double>(std::max<benchmark::IterationCount>(1, state.iterations()));
    state.counters["floor_ms"] = floorTotal / n * 1000;
    state.counters["engine_ms"] = engineTotal / n * 1000;
    // Taken from the totals, not averaged per frame: 100 ms of floor against 130 ms of engine
    // gives 1.3.
    state.counters["ratio"] = floorTotal > 0 ? engineTotal / floorTotal : 0;
    state.counters["engine_geometry_calls"] = static_cast<double>(f.display->backend().getGeometryCallCount());
    state.SetLabel(f.display->rendererName() + (f.display->isAccelerated() ? " (accelerated)" : " (software)"));
}

void BM_SceneGraph(benchmark::State& state) {
    Fixture& f = fixture();
    if (!f.display) return state.SkipWithError("no headless display");
    f.display->backend().setDrawing(false);
    double total = 0;
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        Director::getInstance()->mainLoop(1.0f / 60);
        total += secondsSince(start);
    }
    const auto n = static_cast<double>(std::max<benchmark::IterationCount>(1, state.iterations()));
    state.counters["frame_ms"] = total / n * 1000;
    // Worked out from the scene's make-up, not counted at run time: 250 sprites and one polygon
    // node give 251. It has to be changed along with buildScene.
    state.counters["commands"] = static_cast<double>(SPRITES + 1);
}

BENCHMARK(BM_EngineVsFloor)->Unit(benchmark::kMillisecond)->MinTime(3.0);
BENCHMARK(BM_SceneGraph)->Unit(benchmark::kMicrosecond)->MinTime(1.0);

}  // namespace

BENCHMARK_MAIN();
