// The promoted-apps list the host delivers (host event 4), through the base layer: the list is
// kept and filtered, a strip of icons built from it, and the first icon's picture arrives.
#include "engine/resource/SpriteFrameCache.h"
#include "engine/resource/TextureCache.h"
#include "engine/ui/PageView.h"
#include "fuzz/LayerHarness.h"
#include "game/app/GameUtils.h"
#include "game/host/NativeCall.h"
#include "game/online/AppInfo.h"
#include "game/online/ButtonAppInfo.h"
#include "game/online/CJsonSerializer.h"

namespace {

fuzz::LayerHarness& harness() {
    static fuzz::LayerHarness instance;
    return instance;
}

// A 2 x 2 PNG, the icon the host hands back for the first app.
const uint8_t ICON_PNG[] = {
    0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48, 0x44, 0x52, 0x00,
    0x00, 0x00, 0x02, 0x00, 0x00, 0x00, 0x02, 0x08, 0x06, 0x00, 0x00, 0x00, 0x72, 0xb6, 0x0d, 0x24, 0x00,
    0x00, 0x00, 0x11, 0x49, 0x44, 0x41, 0x54, 0x78, 0x9c, 0x63, 0xf8, 0xdf, 0xc0, 0xf0, 0x1f, 0x84, 0x19,
    0x60, 0x0c, 0x00, 0x5a, 0xca, 0x09, 0xf9, 0xef, 0xae, 0x6a, 0xa1, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45,
    0x4e, 0x44, 0xae, 0x42, 0x60, 0x82};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    harness().open();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::HarnessLayer& layer = *harness().layer;
    const std::string json = fuzz::textOf(data, size);
    const bool hadStrip = layer.getPromotionPageView() != nullptr;
    layer.onReceivedPromotionApps(json.c_str());
    // No device record has arrived: Vietnamese apps are always dropped.
    for (const auto& app : GameBaseLayer::listAppInfos) fuzz::require(app && !app->isVietNameseApp());
    // A list that parses removes the strip; one that does not changes nothing.
    Json::Value root;
    const bool parsed = CJsonSerializer::Parse(json.c_str(), root);
    fuzz::require((layer.getPromotionPageView() != nullptr) == (hadStrip && !parsed));

    layer.createPromotionAppGUI(400);
    const size_t apps = GameBaseLayer::listAppInfos.size();
    fuzz::require(layer.getPromotionPageView() != nullptr);
    fuzz::require(layer.getAppButtons().size() <= apps);
    fuzz::require(layer.getPromotionPageView()->getPages().size() == (apps + 3) / 4);

    std::vector<std::string> keys;
    if (!layer.getAppButtons().empty()) {
        const std::string url = layer.getAppButtons().front()->getAppInfo()->getImageLink();
        keys.push_back(GameUtils::getImageNameFromUrl(url.c_str()));
        NativeCall::CompleteDownloadImage(ICON_PNG, sizeof ICON_PNG, url.c_str());
        harness().runFrame();  // event 6 reaches the layer
    }
    // Downloaded icons stay cached for a run; here one input must not feed the next.
    for (const std::string& key : keys) {
        engine::TextureCache::shared().removeTextureForKey(key);
        engine::SpriteFrameCache::shared().removeSpriteFrameByName(key);
    }
    harness().clearRecords();
    fuzz::endOfFrame();
    return 0;
}
