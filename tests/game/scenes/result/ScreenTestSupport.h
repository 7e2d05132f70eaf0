#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "ArtSceneTest.h"
#include "engine/bridge/HostBridge.h"
#include "engine/core/Log.h"
#include "engine/event/Event.h"
#include "engine/label/Label.h"
#include "engine/platform/ImageDecoder.h"
#include "engine/resource/SettingsStore.h"
#include "engine/scene/Scene.h"
#include "game/app/AppGeometry.h"
#include "game/app/GlobalConstant.h"
#include "game/scenes/base/CommonFunction.h"
#include "game/scenes/base/GameBaseLayer.h"
#include "game/scenes/base/SceneDirectory.h"

namespace game::testing {

// The pause and result screens, with the helpers their tests share.
class ScreenTest : public ArtSceneTest {
protected:
    // Runs `scene` as the only scene and lets it finish entering.
    void show(engine::Scene* scene) {
        director().runWithScene(scene);
        runFrames(1);
    }
    template <class Layer>
    static Layer* layerOf(engine::Scene* scene) {
        return scene->getChildren().empty() ? nullptr : dynamic_cast<Layer*>(scene->getChildren().at(0));
    }

    // A finger down and up on the node's centre, dispatched with the next frame.
    void tap(const engine::Node* node, int id = 1) {
        const engine::Vec2 at = node->convertToWorldSpaceAR(engine::Vec2::ZERO);
        touch(engine::EventTouch::Phase::BEGAN, id, at);
        touch(engine::EventTouch::Phase::ENDED, id, at);
    }
    void touch(engine::EventTouch::Phase phase, int id, engine::Vec2 at) {
        director().queueTouch(phase, id, director().getView().convertDesignToFrame(at));
    }

    // The calls of one host method, oldest first.
    std::vector<engine::HostCallRecord> callsOf(const std::string& method) const {
        std::vector<engine::HostCallRecord> calls;
        for (const auto& call : engine::HostBridge::shared().recordedCalls())
            if (call.methodName == method) calls.push_back(call);
        return calls;
    }
    // The analytics reports as "event/item/value".
    std::vector<std::string> analytics() const {
        std::vector<std::string> reports;
        for (const auto& call : callsOf("logFirebaseAnalyticsEvent"))
            reports.push_back(std::get<std::string>(call.args[0]) + "/" +
                              std::get<std::string>(call.args[1]) + "/" +
                              std::to_string(std::get<int64_t>(call.args[2])));
        return reports;
    }
    // The texts of the labels directly on `node`, in child order.
    static std::vector<std::string> labelTexts(const engine::Node* node) {
        std::vector<std::string> texts;
        for (engine::Node* child : node->getChildren())
            if (auto* label = dynamic_cast<engine::Label*>(child)) texts.push_back(label->getString());
        return texts;
    }
    static engine::Label* labelWithText(const engine::Node* node, const std::string& text) {
        for (engine::Node* child : node->getChildren())
            if (auto* label = dynamic_cast<engine::Label*>(child); label && label->getString() == text)
                return label;
        return nullptr;
    }
    // The settings as stored on disk, read back by a fresh store.
    engine::SettingsStore storedSettings() const {
        return engine::SettingsStore(storeFile());
    }
    bool storeFileExists() const { return std::filesystem::exists(storeFile()); }

};

}  // namespace game::testing
