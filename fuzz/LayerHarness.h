#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "engine/audio/AudioEngine.h"
#include "engine/core/Clock.h"
#include "engine/director/Director.h"
#include "engine/platform/ImageDecoder.h"
#include "engine/platform/PngWriter.h"
#include "engine/render/Image.h"
#include "engine/resource/FileUtils.h"
#include "engine/scene/Scene.h"
#include "fuzz/FuzzSupport.h"
#include "fuzz/HostRecorder.h"
#include "game/app/AppGeometry.h"
#include "game/scenes/base/CommonFunction.h"
#include "game/scenes/base/GameBaseLayer.h"

namespace fuzz {

// A scene's base layer as the host's events and the service's answers reach it; pop-ups are
// counted rather than built (they need the game's fonts and art, which the fuzz build lacks).
class HarnessLayer : public GameBaseLayer {
public:
    void showPopUpMessage(const char* title, const char* message, engine::Node*, engine::Action*, const char*,
                          engine::Action*, const char*) override {
        require(title && message);
        ++popUps;
        lastMessage = message;
    }
    std::string getDescription() const override { return "HarnessLayer"; }

    int popUps = 0;
    std::string lastMessage;
};

// A running scene holding one HarnessLayer, headless, on the simulated clock; the one picture
// the base layer needs from disk (the promoted-app slot) is drawn here.
class LayerHarness {
public:
    void open() {
        silenceLogs();
        engine::Clock::useSimulatedTime();
        engine::installImageDecoder();
        engine::Director& director = *engine::Director::getInstance();
        director.reset();
        director.getView().setFrameSize({640, 960});
        director.getView().setDesignResolutionSize(320, 480, engine::ResolutionPolicy::SHOW_ALL);
        applyLaunchGeometry(director);
        writeSampleIcon();
        CommonFunction::resetChannel();
        host.install();
        engine::Scene* scene = engine::Scene::create();
        layer = engine::createAutoreleased<HarnessLayer>();
        require(layer != nullptr);
        scene->addChild(layer);
        director.runWithScene(scene);
        runFrame();
    }

    void runFrame() { engine::Director::getInstance()->mainLoop(1.0f / 60); }

    // Between inputs: what the run records must not grow with it.
    void clearRecords() {
        host.clear();
        engine::AudioEngine::shared().clearPlayedEffects();
        layer->popUps = 0;
        layer->lastMessage.clear();
    }

    HarnessLayer* layer = nullptr;
    HostRecorder host;

private:
    void writeSampleIcon() {
        const std::filesystem::path directory = scratchDirectory("art");
        std::vector<uint8_t> pixels(57 * 57 * 4, 0x80);
        const engine::RefPtr<engine::Image> icon = engine::make<engine::Image>();
        require(icon->initWithRawData(57, 57, pixels));
        require(engine::savePng(*icon, (directory / "sample_app_icon.png").string()));
        engine::FileUtils::shared().setSearchPaths({directory.string() + "/"});
    }
};

}  // namespace fuzz
