// Runs a small scene graph for a number of logic frames without a window and reports what
// happened: a check that the engine's frame loop, timers, actions and scene changes work.

#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/action/Actions.h"
#include "engine/core/Clock.h"
#include "engine/director/Director.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/TransitionFade.h"

namespace {

using namespace engine;

// The logic step is fixed, so the default 600 frames stand for 10 simulated seconds.
constexpr float kFrame = 1.0f / 60;

struct Options {
    int frames = 600;
};

// False means that the caller prints the usage text and exits with 2, which covers --help as well
// as bad input. When --frames is repeated, the last value wins.
bool parseOptions(int argc, char** argv, Options& options) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // A trailing --frames with no value fails this test and ends up reported as an unknown
        // option.
        if (arg == "--frames" && i + 1 < argc) {
            options.frames = std::atoi(argv[++i]);
            // atoi gives 0 for text that is not a number, so this refuses such text along with
            // zero and negative counts.
            if (options.frames <= 0) return false;
        } else if (arg == "--help") {
            return false;
        } else {
            std::fprintf(stderr, "unknown option: %s\n", arg.c_str());
            return false;
        }
    }
    return true;
}

// Eggs that drift back and forth while a timer counts the seconds.
Scene* makeDemoScene(const char* name, int& seconds) {
    Scene* scene = Scene::create();
    scene->setName(name);
    scene->addChild(LayerColor::create({40, 90, 60, 255}));
    for (int i = 0; i < 8; ++i) {
        Sprite* egg = Sprite::create();
        egg->setTextureRect(Rect{0, 0, 30, 32});
        // The eggs stand at x = 20, 60 … 300, evenly spread over the 320-unit design width.
        egg->setPosition(20 + 40 * static_cast<float>(i), 240);
        // The two moves cancel out, so each one-second round ends where it began and the eggs
        // don't wander off.
        egg->runAction(RepeatForever::create(
            Sequence::create({MoveBy::create(0.5f, {0, 40}), MoveBy::create(0.5f, {0, -40})})));
        scene->addChild(egg, i);
    }
    scene->schedule([&seconds](float) { ++seconds; }, 1.0f, "seconds");
    return scene;
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (!parseOptions(argc, argv, options)) {
        std::fprintf(stderr, "usage: engine_demo [--frames N]\n"
                             "Runs the engine headless for N logic frames (default 600) and prints a summary.\n");
        return 2;
    }
    Clock::useSimulatedTime();
    Director* director = Director::getInstance();
    director->getView().setFrameSize({640, 960});
    // 640x960 is exactly twice 320x480, so the design fits at scale 2 with no borders.
    director->getView().setDesignResolutionSize(320, 480, ResolutionPolicy::SHOW_ALL);
    director->setContentScaleFactor(2);

    int firstSeconds = 0, secondSeconds = 0;
    director->runWithScene(makeDemoScene("first", firstSeconds));
    size_t commands = 0;
    for (int frame = 1; frame <= options.frames; ++frame) {
        // With 600 frames the change comes at frame 300. With one frame the half is 0, which the
        // count from 1 never meets, so the second scene is not made.
        if (frame == options.frames / 2) {
            director->replaceScene(TransitionFade::create(1.0f, makeDemoScene("second", secondSeconds)));
        }
        director->mainLoop(kFrame);
        commands += director->getRenderer()->getQueuedCommandCount();
    }
    std::printf("ran %d frames (%.2f s simulated): first scene counted %d s, second %d s; running scene \"%s\"\n",
                options.frames, director->getElapsedTime(), firstSeconds, secondSeconds,
                director->getRunningScene() ? director->getRunningScene()->getName().c_str() : "none");
    // Comes after the report, which still reads the director's time and running scene.
    director->reset();
    return 0;
}
