#pragma once

#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "engine/bridge/HostBridge.h"
#include "engine/bridge/RegistryHostBackend.h"

namespace fuzz {

// A host that keeps the save texts the game hands it, as the real one keeps "data".
class HostRecorder {
public:
    void install() {
        auto host = std::make_unique<engine::RegistryHostBackend>();
        host->registerMethod("games/core/CoreActivity", "saveEncryptGameData",
                             "(Ljava/lang/String;Ljava/lang/String;)V",
                             [this](const std::vector<engine::HostValue>& args) {
                                 if (args.size() == 2) {
                                     if (const auto* text = std::get_if<std::string>(&args[1]))
                                         saves.push_back(*text);
                                 }
                                 return engine::HostValue{};
                             });
        engine::HostBridge::shared().setBackend(std::move(host));
    }
    // Between inputs: the bridge's record of calls would otherwise grow with the run.
    void clear() {
        saves.clear();
        engine::HostBridge::shared().clearRecordedCalls();
    }

    std::vector<std::string> saves;
};

}  // namespace fuzz
