// The remote config override of the config directory: any bytes at all.
#include <json/value.h>

#include "desktop/host/RemoteConfig.h"
#include "fuzz/FuzzSupport.h"
#include "game/online/JsonText.h"

namespace {

// The game always gets two JSON objects, whatever the override held.
void requireObject(const std::string& text) {
    Json::Value root;
    std::string reason;
    fuzz::require(JsonText::parse(text, root, reason) && root.isObject());
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::silenceLogs();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text = fuzz::textOf(data, size);
    const desktop::RemoteConfig config =
        desktop::RemoteConfig::fromTexts(desktop::bundledRemoteConfig(), &text);
    requireObject(config.gameSettings);
    requireObject(config.promotionApps);
    return 0;
}
