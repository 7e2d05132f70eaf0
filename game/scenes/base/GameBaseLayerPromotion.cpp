// The promoted apps: the host's list, filtered by language, shown as a shuffled strip of icons,
// four to a page, whose pictures fill in as the host downloads them.
#include <cmath>
#include <string_view>

#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/director/Director.h"
#include "engine/ui/Layout.h"
#include "engine/ui/PageView.h"
#include "game/app/GameUtils.h"
#include "game/app/GlobalConstant.h"
#include "game/host/NativeHelper.h"
#include "game/online/AppInfo.h"
#include "game/online/ButtonAppInfo.h"
#include "game/online/CJsonSerializer.h"
#include "game/online/DeviceInfo.h"
#include "game/online/JsonRead.h"
#include "game/scenes/base/GameBaseLayer.h"

std::vector<std::shared_ptr<AppInfo>> GameBaseLayer::listAppInfos;

namespace {

constexpr int ICONS_PER_PAGE = 4;
constexpr float ICON_GAP = 3;

// Vietnamese apps are shown only where the player reads or lives in Vietnamese.
bool keepsApp(const AppInfo& app) {
    if (!app.isVietNameseApp()) return true;
    const DeviceInfo* device = GameBaseLayer::deviceInfo;
    return device && (device->isVietNamese() || device->liveInVietNam());
}

}  // namespace

void GameBaseLayer::onReceivedPromotionApps(const char* json) {
    // The moment the 12-hour reload of the remote configuration counts from.
    GlobalConstant::lastSuccessGetRemoteConfig = engine::Clock::nowSeconds();
    Json::Value root;
    if (!json || !CJsonSerializer::Parse(json, root)) return;
    const std::string baseUrl = JsonRead::asString(root, "baseUrl");
    static constexpr std::string_view kApps = "listApps";
    const Json::Value* apps = root.isObject() ? root.find(kApps.data(), kApps.data() + kApps.size()) : nullptr;
    if (apps && apps->isArray()) {
        listAppInfos.clear();
        _listPromotionApps.clear();
        for (const Json::Value& element : *apps) {
            auto app = std::make_shared<AppInfo>(baseUrl.c_str());
            app->Deserialize(element);
            if (keepsApp(*app)) listAppInfos.push_back(std::move(app));
        }
    }
    removePromotionStrip();
}

void GameBaseLayer::removePromotionStrip() {
    if (!_promotionPageView) return;
    _promotionPageView->removeFromParentAndCleanup(true);
    _promotionPageView = nullptr;
    _listAppButtons.clear();
}

void GameBaseLayer::createPromotionAppGUI(float posY) {
    // A strip built while one is shown (the menu rebuilds after any list event, even one that did
    // not parse) replaces it instead of stacking a second one over it.
    if (_promotionPageView) {
        removePromotionStrip();
        _listPromotionApps.clear();
    }
    std::vector<std::shared_ptr<AppInfo>> remaining = listAppInfos;
    while (!remaining.empty()) {
        const int k = GameUtils::getRandomNumberOutsidePlay(0, static_cast<int>(remaining.size()));
        _listPromotionApps.push_back(remaining[static_cast<size_t>(k)]);
        remaining.erase(remaining.begin() + k);
    }
    const int n = static_cast<int>(listAppInfos.size());
    const int pages = (n + ICONS_PER_PAGE - 1) / ICONS_PER_PAGE;
    const engine::Size icon = ButtonAppInfo::iconSize();
    const float slot = icon.width + ICON_GAP;

    engine::ui::PageView* strip = engine::ui::PageView::create();
    strip->setContentSize({slot * ICONS_PER_PAGE, icon.height + 10});
    strip->setAnchorPoint({0, 1});
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    const engine::Size box = strip->getContentSize();
    strip->setPosition((visible.width - box.width) * 0.5f, posY);
    addChild(strip);
    _promotionPageView = strip;

    // Fewer than four icons are centred; a full or later page starts at the first of four slots.
    float x0 = box.width * 0.5f - slot * 1.5f;
    if (pages == 1 && n <= 3) x0 = box.width * 0.5f - static_cast<float>(n - 1) * slot * 0.5f;
    auto handler = [this](engine::Ref* sender, engine::ui::Widget::TouchEventType type) {
        touchPromoAppButtonEvent(sender, type);
    };
    for (int p = 0; p < pages; ++p) {
        engine::ui::Layout* page = engine::ui::Layout::create();
        page->setContentSize(box);
        page->setTag(p);
        strip->insertPage(page, p);
        for (int i = 0; i < ICONS_PER_PAGE && p * ICONS_PER_PAGE + i < n; ++i) {
            AppInfo* app = _listPromotionApps[static_cast<size_t>(p * ICONS_PER_PAGE + i)].get();
            ButtonAppInfo* button = ButtonAppInfo::create(app);
            if (!button) continue;
            button->addTouchEventListener(handler);
            button->setPosition(x0 + static_cast<float>(i) * slot, box.height * 0.5f);
            page->addChild(button);
            _listAppButtons.push_back(button);
        }
    }
}

void GameBaseLayer::onSuccessLoadImage(const char* url) {
    if (!url) return;
    for (ButtonAppInfo* button : _listAppButtons) {
        if (button->getAppInfo()->getImageLink() == url) {
            button->onSuccessLoadImage();
            return;
        }
    }
}

void GameBaseLayer::onFailLoadImage(const char* url) {
    if (!url) return;
    for (ButtonAppInfo* button : _listAppButtons) {
        if (button->getAppInfo()->getImageLink() == url) {
            button->onFailLoadImage();
            return;
        }
    }
}

void GameBaseLayer::touchPromoAppButtonEvent(engine::Ref* sender, engine::ui::Widget::TouchEventType type) {
    if (type != engine::ui::Widget::TouchEventType::ENDED) return;
    auto* button = dynamic_cast<ButtonAppInfo*>(sender);
    if (!button || !button->getAppInfo()) return;
    const std::string& link = button->getAppInfo()->getAppLink();
    NativeHelper::openURL(link.c_str());
    NativeHelper::logFirebaseAnalyticsEvent("promoAppClick", link.c_str(), 1);
}
