#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "ArtSceneTest.h"
#include "engine/audio/AudioEngine.h"
#include "engine/label/Label.h"
#include "engine/network/HttpClient.h"
#include "game/app/GameUtils.h"
#include "game/online/AppInfo.h"
#include "game/online/CJsonSerializer.h"
#include "game/online/DeviceInfo.h"
#include "game/popups/MessageBoxLayer.h"
#include "online/TestWebServer.h"

namespace game::testing {

// Scenes that talk to a stand-in web service over loopback through the real HTTP client, with
// short time-outs, a device record and the menu slot counting the returns to the menu.
class OnlineTest : public ArtSceneTest {
protected:
    void SetUp() override {
        ArtSceneTest::SetUp();
        engine::AudioEngine::shared().clearPlayedEffects();
        GlobalConstant::isSoundOn = true;
        // A fresh answer, so that only the tests about it see daily-bonus requests.
        GlobalConstant::lastCheckDailyBonus = engine::Clock::nowSeconds();
        savedBaseUrl = GameUtils::getApiBaseUrl();
        GameUtils::setApiBaseUrl(server.baseUrl());
        engine::HttpClient::getInstance()->setTimeoutForConnect(1);
        engine::HttpClient::getInstance()->setTimeoutForTotal(1);
        setDevice(R"({"UID":"dev-1","platform":"linux","appVer":"1.2","buildVer":"34","os":"Debian 12",)"
                  R"("deviceName":"Bob & Alice's box #2","jailBroken":false,"language":"en","country":"GB",)"
                  R"("timeZone":-5})");
        menusOpened = 0;
        SceneDirectory::createMenuScene = [this](bool, GAME_MODE) {
            ++menusOpened;
            return engine::Scene::create();
        };
    }
    void TearDown() override {
        engine::HttpClient::destroyInstance();
        GameUtils::setApiBaseUrl(savedBaseUrl);
        GameBaseLayer::setDeviceInfo(nullptr);
        GameBaseLayer::listAppInfos.clear();
        ArtSceneTest::TearDown();
    }

    static void setDevice(const std::string& json) {
        auto* device = new DeviceInfo();
        Json::Value root;
        ASSERT_TRUE(CJsonSerializer::Parse(json, root));
        device->Deserialize(root);
        GameBaseLayer::setDeviceInfo(device);
    }

    // Frames until `done`, bounded in wall time so that a lost answer fails instead of hanging.
    static bool runFramesUntil(const std::function<bool()>& done, double seconds = 6) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (std::chrono::steady_clock::now() < deadline) {
            director().mainLoop(kFrame);
            if (done()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return false;
    }

    struct PopUp {
        bool shown = false;
        std::string title, text;
        MessageBoxLayer* box = nullptr;
    };
    static PopUp popUpOn(engine::Node* layer) {
        auto* box = dynamic_cast<MessageBoxLayer*>(layer->getChildByTag(GameBaseLayer::TAG_POPUP_MESSAGE));
        if (!box) return {};
        std::vector<std::string> texts;
        for (engine::Node* child : box->getPanel()->getChildren())
            if (auto* label = dynamic_cast<engine::Label*>(child)) texts.push_back(label->getString());
        return {true, texts.size() > 0 ? texts[0] : "", texts.size() > 1 ? texts[1] : "", box};
    }
    // Presses the box's OK and lets its action and a fade run.
    void pressOk(const PopUp& popUp) {
        popUp.box->touchButtonEvent(popUp.box->getOkButton(), engine::ui::Widget::TouchEventType::ENDED);
        runFrames(3);
    }

    static std::vector<std::vector<engine::HostValue>> callsOf(const std::string& method) {
        std::vector<std::vector<engine::HostValue>> calls;
        for (const auto& call : engine::HostBridge::shared().recordedCalls())
            if (call.methodName == method) calls.push_back(call.args);
        return calls;
    }

    TestWebServer server;
    std::string savedBaseUrl;
    int menusOpened = 0;
};

}  // namespace game::testing
