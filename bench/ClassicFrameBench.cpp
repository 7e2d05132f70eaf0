// What one Classic frame costs with 300 eggs in play, headless: the scheduler, the actions, the
// scene-graph visit with its commands and the play field's draw hook (band and guide), exactly as
// a frame of the game runs them — without rasterising unless the name says so.
//
//  BM_ClassicAimingWithLightBonus  the finger moves every frame, so the light bonus's guide
//                                  walks again, bouncing off the walls, each frame
//  BM_ClassicEggInFlight           an egg is fired whenever none flies: the flight step and
//                                  contact test each frame, and the landing's matching, breaking
//                                  and dropping on the frame it lands
//  BM_ClassicAimingDrawn           the aiming frame drawn into pixels on the headless display
//                                  (the accelerated renderer when there is one), read back
//  BM_GuideWalkWithBounces         the light bonus's guide alone: its walks off both walls
//                                  across the 300 eggs and the segments it queues
//
// The grid's descent, its check (new rows, warning, game over) and the Whirley are stopped so the
// field stays at 300 eggs and never ends; rows are added back, outside the timing, when shots
// have thinned it.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

#include "engine/core/Clock.h"
#include "engine/director/Director.h"
#include "engine/event/Event.h"
#include "engine/platform/sdl/Display.h"
#include "engine/platform/ImageDecoder.h"
#include "engine/render/Renderer.h"
#include "engine/resource/SettingsStore.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SpriteBatchNode.h"
#include "game/app/AppGeometry.h"
#include "game/app/GameUtils.h"
#include "game/modes/classic/EndlessScene.h"
#include "game/popups/HowToPlaySeen.h"

// The Classic scene's members, opened to the benchmark as to the tests.
class EndlessSceneProbe {
public:
    explicit EndlessSceneProbe(EndlessScene* scene) : s(*scene) {}

    size_t eggsInPlay() const { return s._grid.size(); }
    bool flying() const { return s._flight.isFlying; }
    void addRowsUpTo(size_t eggs) {
        while (s._grid.size() < eggs) s.addOneRow();
    }
    // The grid neither sinks nor gains rows and no Whirley comes; the flight step, the shaking
    // and the clock run as in play.
    void freezeTheGrid() {
        s.unschedule(&EndlessScene::ballsMovingDownChecker);
        s.unschedule(&EndlessScene::birdFly);
        if (s._eggBatch) s._eggBatch->stopAllActions();
    }
    void lightBonusOn() {
        s._lightBonusOn = 1;
        s._lightBonusStart = GameUtils::GetLogicMillis();
    }
    // One whole guide, as the aim's step walks it; the aim it started from is kept.
    void walkGuide(engine::Renderer& /*renderer*/) {
        const float slope = s._aim.shotSlope;
        s.layOutGuide();
        s._aim.shotSlope = slope;
    }

private:
    EndlessScene& s;
};

namespace {

constexpr float FRAME = 1.0f / 60;
constexpr size_t EGGS = 300;

engine::Director& director() {
    return *engine::Director::getInstance();
}

void runFrame() {
    director().mainLoop(FRAME);
}

void touch(engine::EventTouch::Phase phase, engine::Vec2 at) {
    director().queueTouch(phase, 1, director().getView().convertDesignToFrame(at));
}

// A Normal Classic game past its entry transition, frozen at 300 eggs, on a headless display
// that draws only when asked to.
struct ClassicFixture {
    ClassicFixture() {
        engine::Clock::useSimulatedTime();
        director().reset();
        director().getView().setFrameSize({640, 1136});
        engine::installImageDecoder();
        applyLaunchGeometry(director());
        engine::DisplayConfig config;
        config.headless = true;
        config.width = 640;
        config.height = 1136;
        display = engine::Display::open(config, director().getView());
        if (display) director().getRenderer()->setBackend(&display->backend());
        applyResourceSearchPaths(OVIVOLLEY_BENCH_RESOURCES);
        // The first-game guide would hold the measured grid still.
        HowToPlaySeen::countAllAsSeen(engine::SettingsStore::shared());
        engine::Scene* root = EndlessScene::createScene(SKILL_NORMAL);
        scene = static_cast<EndlessScene*>(root->getChildren().at(0));
        director().runWithScene(root);
        for (int i = 0; i < 120; ++i) runFrame();
        probe = std::make_unique<EndlessSceneProbe>(scene);
        probe->freezeTheGrid();
        probe->addRowsUpTo(EGGS);
        probe->lightBonusOn();
    }
    ~ClassicFixture() {
        probe.reset();
        director().reset();
        director().getRenderer()->setBackend(nullptr);
        engine::Clock::useRealTime();
    }
    // Waits for the drawing to be done by reading one pixel back.
    void finishDrawing() const {
        uint32_t pixel = 0;
        const SDL_Rect one{0, 0, 1, 1};
        SDL_RenderReadPixels(display->renderer(), &one, SDL_PIXELFORMAT_RGBA32, &pixel, 4);
        benchmark::DoNotOptimize(pixel);
    }
    // A point on the scene's screen in design units (the layer is scaled and shifted).
    engine::Vec2 onScreen(float x, float y) const { return scene->convertToWorldSpace({x, y}); }

    std::unique_ptr<engine::Display> display;  // destroyed after the scenes, which hold its textures
    EndlessScene* scene = nullptr;
    std::unique_ptr<EndlessSceneProbe> probe;
};

void reportEggs(benchmark::State& state, const ClassicFixture& f) {
    state.counters["eggs"] = static_cast<double>(f.probe->eggsInPlay());
}

// Pointing well to the side, low: the guide meets a wall before the grid and bounces.
void startAiming(const ClassicFixture& f) {
    touch(engine::EventTouch::Phase::BEGAN, f.onScreen(60, 120));
    runFrame();
}

// The finger swings from one side to the other, so each frame walks a new guide.
void aimingFrame(const ClassicFixture& f, int& step) {
    const float x = (step++ % 2) ? 40.0f : 280.0f;
    touch(engine::EventTouch::Phase::MOVED, f.onScreen(x, 110));
    runFrame();
}

void BM_ClassicAimingWithLightBonus(benchmark::State& state) {
    ClassicFixture f;
    startAiming(f);
    int step = 0;
    for (auto _ : state) aimingFrame(f, step);
    reportEggs(state, f);
}
BENCHMARK(BM_ClassicAimingWithLightBonus)->Unit(benchmark::kMicrosecond);

void BM_ClassicAimingDrawn(benchmark::State& state) {
    ClassicFixture f;
    if (!f.display) return state.SkipWithError("no headless display");
    f.display->backend().setDrawing(true);
    startAiming(f);
    int step = 0;
    for (int i = 0; i < 30; ++i) aimingFrame(f, step), f.finishDrawing();  // textures uploaded, caches warm
    for (auto _ : state) {
        aimingFrame(f, step);
        f.finishDrawing();
    }
    f.display->backend().setDrawing(false);
    reportEggs(state, f);
    state.SetLabel(f.display->rendererName() + (f.display->isAccelerated() ? " (accelerated)" : " (software)"));
}
BENCHMARK(BM_ClassicAimingDrawn)->Unit(benchmark::kMicrosecond);

void BM_GuideWalkWithBounces(benchmark::State& state) {
    ClassicFixture f;
    startAiming(f);
    engine::Renderer& renderer = *director().getRenderer();
    for (auto _ : state) {
        f.probe->walkGuide(renderer);
        renderer.clear();
    }
    reportEggs(state, f);
}
BENCHMARK(BM_GuideWalkWithBounces)->Unit(benchmark::kMicrosecond);

void BM_ClassicEggInFlight(benchmark::State& state) {
    ClassicFixture f;
    int attempts = 0, shots = 0;
    for (auto _ : state) {
        const bool wasFlying = f.probe->flying();
        if (!wasFlying) {
            state.PauseTiming();
            f.probe->addRowsUpTo(EGGS);
            // Alternate sides, so shots bounce off both walls on their way up.
            const engine::Vec2 aim = f.onScreen((attempts++ % 2) ? 40.0f : 280.0f, 140);
            touch(engine::EventTouch::Phase::BEGAN, aim);
            runFrame();
            touch(engine::EventTouch::Phase::ENDED, aim);
            state.ResumeTiming();
        }
        runFrame();
        if (wasFlying && !f.probe->flying()) ++shots;
    }
    // Frames per landed shot: the flight, then the landing's work while the next egg loads.
    state.counters["shots"] = shots;
    reportEggs(state, f);
}
BENCHMARK(BM_ClassicEggInFlight)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    // No window and no sound device: the frame's logic is what is measured.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
