/*
 * Gives screen tests a prepared process and cleans up after them. Set-up builds on the director of
 * the base fixture, applies the launch geometry and picture folders, points the settings store at
 * a temporary folder and starts collecting log lines. Tear-down checks those lines and then undoes
 * the changes to shared state, because the globals, the store and the channel outlive a single
 * test.
 */
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "GameTestSupport.h"
#include "engine/bridge/HostBridge.h"
#include "engine/core/Log.h"
#include "engine/platform/ImageDecoder.h"
#include "engine/resource/SettingsStore.h"
#include "engine/scene/Scene.h"
#include "game/app/AppGeometry.h"
#include "game/app/GlobalConstant.h"
#include "game/scenes/base/CommonFunction.h"
#include "game/scenes/base/GameBaseLayer.h"
#include "game/scenes/base/SceneDirectory.h"

namespace game::testing {

// Screens with the real art on the 640 × 960 frame: a settings store of the test's own, the host
// calls recorded, the event channel fresh, and the globals the screens touch put back afterwards.
// Every picture a screen names must be found: a "missing picture" line fails the test.
class ArtSceneTest : public SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        engine::installImageDecoder();
        // Has to follow the base set-up, which gives the view the frame size the geometry is
        // worked out from.
        applyLaunchGeometry(director());
        applyResourceSearchPaths(OVIVOLLEY_TEST_RESOURCES);
        CommonFunction::resetChannel();
        engine::HostBridge::shared().clearRecordedCalls();
        // A parameterised test's name has a '/': the folder must still be one level deep.
        std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        std::replace(name.begin(), name.end(), '/', '-');
        // The process id and test name keep tests running side by side out of each other's
        // settings. A folder left by an earlier process with the same id is emptied first.
        storeDir = std::filesystem::temp_directory_path() / ("ovivolley-art-" + std::to_string(::getpid()) + "-" + name);
        std::filesystem::remove_all(storeDir);
        std::filesystem::create_directories(storeDir);
        savedStorePath = engine::SettingsStore::shared().getFilePath();
        engine::SettingsStore::shared().setFilePathForTesting(storeFile());
        // The sink holds this fixture's pointer, so tear-down must remove it before the fixture is
        // gone.
        engine::setLogSink([this](const std::string& line) { logLines.push_back(line); });
    }
    void TearDown() override {
        engine::setLogSink(nullptr);
        // EXPECT rather than ASSERT: each missing picture gets listed, and a failure does not
        // return early and skip the restoring below.
        for (const std::string& line : logLines)
            EXPECT_EQ(line.find("missing picture"), std::string::npos) << line;
        SceneDirectory::createMenuScene = nullptr;
        SceneDirectory::createTimeTrialScene = nullptr;
        GlobalConstant::isSoundOn = saved.soundOn;
        GlobalConstant::backgroundBrightness = saved.brightness;
        GlobalConstant::totalGem = saved.gems;
        GlobalConstant::lastCheckDailyBonus = saved.lastDailyBonus;
        GlobalConstant::isAuthenticatePlayer = saved.authenticated;
        GlobalConstant::waitForShowInterstitialAdsCounter = saved.interstitialCounter;
        GameBaseLayer::setGameSettings(nullptr);
        SceneTest::TearDown();
        CommonFunction::resetChannel();
        // Comes after the director's reset, so that a setting saved while the screens go away
        // still lands in the test's folder, which is deleted last.
        engine::SettingsStore::shared().setFilePathForTesting(savedStorePath);
        std::filesystem::remove_all(storeDir);
    }

    std::string storeFile() const { return (storeDir / "settings.xml").string(); }
    // Description of the running scene's first child, or an empty string when no scene runs or it
    // has no children.
    static std::string runningLayerName() {
        engine::Scene* running = director().getRunningScene();
        if (!running || running->getChildren().empty()) return "";
        return running->getChildren().at(0)->getDescription();
    }

    // The initialisers read the globals as the fixture is constructed, before SetUp and the test
    // body can change them.
    struct SavedGlobals {
        bool soundOn = GlobalConstant::isSoundOn;
        float brightness = GlobalConstant::backgroundBrightness;
        int gems = GlobalConstant::totalGem;
        time_t lastDailyBonus = GlobalConstant::lastCheckDailyBonus;
        bool authenticated = GlobalConstant::isAuthenticatePlayer;
        int interstitialCounter = GlobalConstant::waitForShowInterstitialAdsCounter;
    } saved;
    std::filesystem::path storeDir;
    std::string savedStorePath;
    std::vector<std::string> logLines;
};

}  // namespace game::testing
