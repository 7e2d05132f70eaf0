#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "ArtSceneTest.h"
#include "engine/audio/AudioEngine.h"
#include "engine/bridge/HostBridge.h"
#include "engine/event/Touch.h"
#include "engine/platform/ImageDecoder.h"
#include "engine/resource/SettingsStore.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "game/app/AppGeometry.h"
#include "game/app/GlobalConstant.h"
#include "game/online/GameSettings.h"
#include "game/scenes/base/CommonFunction.h"
#include "game/scenes/base/GameBaseLayer.h"
#include "game/scenes/base/SceneDirectory.h"

namespace game::testing {

// The loading scene and the menus, with the sounds recorded and a fresh daily-bonus answer.
class MenuTest : public ArtSceneTest {
protected:
    void SetUp() override {
        ArtSceneTest::SetUp();
        engine::AudioEngine::shared().clearPlayedEffects();
        GlobalConstant::isSoundOn = true;
        GlobalConstant::waitForShowInterstitialAdsCounter = 0;
        // A fresh answer, so that only the tests about it see daily-bonus requests.
        GlobalConstant::lastCheckDailyBonus = engine::Clock::nowSeconds();
        GameBaseLayer::setGameSettings(nullptr);
    }

    // Runs `scene` as the first scene, or replaces the running one, without a fade.
    static void show(engine::Scene* scene) {
        if (director().getRunningScene())
            director().replaceScene(scene);
        else
            director().runWithScene(scene);
        runFrames(1);
    }
    // The game layer of the running scene, as its class.
    template <class T>
    static T* runningLayer() {
        engine::Scene* scene = director().getRunningScene();
        if (!scene || scene->getChildren().empty()) return nullptr;
        return dynamic_cast<T*>(scene->getChildren().at(0));
    }
    // A finger down and up at the centre of `node`'s box, dispatched in the next frame.
    static void tap(const engine::Node* node) {
        const engine::Rect box = node->getBoundingBox();
        const engine::Vec2 centre = node->getParent()->convertToWorldSpace({box.getMidX(), box.getMidY()});
        tapAt(centre);
    }
    static void tapAt(const engine::Vec2& design) {
        const engine::Vec2 pixel = director().getView().convertDesignToFrame(design);
        director().queueTouch(engine::EventTouch::Phase::BEGAN, 1, pixel);
        director().queueTouch(engine::EventTouch::Phase::ENDED, 1, pixel);
        runFrames(1);
    }

    // The arguments of every recorded call of a host method, oldest first.
    static std::vector<std::vector<engine::HostValue>> callsOf(const std::string& method) {
        std::vector<std::vector<engine::HostValue>> calls;
        for (const auto& call : engine::HostBridge::shared().recordedCalls())
            if (call.methodName == method) calls.push_back(call.args);
        return calls;
    }
    static const std::vector<std::string>& playedSounds() { return engine::AudioEngine::shared().playedEffects(); }
    static void installInterstitialCounter(int counter) {
        auto* settings = new GameSettings();
        Json::Value root;
        root["interstitialAdCounter"] = counter;
        settings->Deserialize(root);
        GameBaseLayer::setGameSettings(settings);
    }
};

}  // namespace game::testing
