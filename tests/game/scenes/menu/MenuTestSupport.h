#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "GameTestSupport.h"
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

// The menus with the real art on a 320 × 480 design, the host calls and sounds recorded, the
// settings store in a scratch file and every global they touch put back afterwards.
class MenuTest : public SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        engine::installImageDecoder();
        applyLaunchGeometry(director());
        applyResourceSearchPaths(OVIVOLLEY_TEST_RESOURCES);
        CommonFunction::resetChannel();
        engine::HostBridge::shared().clearRecordedCalls();
        engine::AudioEngine::shared().clearPlayedEffects();

        saved = {GlobalConstant::isSoundOn, GlobalConstant::backgroundBrightness, GlobalConstant::totalGem,
                 GlobalConstant::lastCheckDailyBonus, GlobalConstant::waitForShowInterstitialAdsCounter};
        GlobalConstant::isSoundOn = true;
        GlobalConstant::waitForShowInterstitialAdsCounter = 0;
        // A fresh answer, so that only the tests about it see daily-bonus requests.
        GlobalConstant::lastCheckDailyBonus = engine::Clock::nowSeconds();
        GameBaseLayer::setGameSettings(nullptr);

        scratch = std::filesystem::temp_directory_path() / ("ovivolley-menu-" + std::to_string(getpid()));
        std::filesystem::create_directories(scratch);
        savedStorePath = engine::SettingsStore::shared().getFilePath();
        engine::SettingsStore::shared().setFilePathForTesting(storeFile());
    }
    void TearDown() override {
        SceneTest::TearDown();
        CommonFunction::resetChannel();
        engine::SettingsStore::shared().setFilePathForTesting(savedStorePath);
        std::filesystem::remove_all(scratch);
        GlobalConstant::isSoundOn = saved.soundOn;
        GlobalConstant::backgroundBrightness = saved.brightness;
        GlobalConstant::totalGem = saved.gems;
        GlobalConstant::lastCheckDailyBonus = saved.lastDailyBonus;
        GlobalConstant::waitForShowInterstitialAdsCounter = saved.interstitialCounter;
        GameBaseLayer::setGameSettings(nullptr);
        SceneDirectory::createTimeTrialScene = nullptr;
    }

    std::string storeFile() const { return (scratch / "settings.xml").string(); }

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
    static std::string runningLayerName() {
        engine::Scene* scene = director().getRunningScene();
        if (!scene || scene->getChildren().empty()) return "none";
        return scene->getChildren().at(0)->getDescription();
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

    struct Saved {
        bool soundOn;
        float brightness;
        int gems;
        time_t lastDailyBonus;
        int interstitialCounter;
    } saved{};
    std::filesystem::path scratch;
    std::string savedStorePath;
};

}  // namespace game::testing
