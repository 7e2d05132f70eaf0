// The promoted-apps strip of the menu: the list from host event 4, its language filter, the
// shuffled pages of four, the icons that fill in on event 6 and the click report.
#include <algorithm>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "MenuTestSupport.h"
#include "engine/render/Image.h"
#include "engine/resource/TextureCache.h"
#include "engine/ui/Layout.h"
#include "engine/ui/PageView.h"
#include "game/online/AppInfo.h"
#include "game/online/ButtonAppInfo.h"
#include "game/online/CJsonSerializer.h"
#include "game/online/DeviceInfo.h"
#include "game/scenes/base/GameEventId.h"
#include "game/scenes/menu/MenuScene.h"

namespace {

// The expected icon links are this prefix joined directly to an app's `imageLink`, so the closing
// slash has to stay here.
constexpr const char* BASE = "https://promo.example/";

struct App {
    std::string name, image, language;
};

// Builds the text that event 4 carries. The store link is made from the app's name, so a test can
// predict which link a tap should open, while the image link stays relative to `baseUrl`.
std::string payload(const std::vector<App>& apps) {
    Json::Value root;
    root["baseUrl"] = BASE;
    Json::Value& list = root["listApps"];
    // An untouched member is null and only becomes an array on the first append. Setting the type
    // here makes an empty `apps` give an empty list, not the null list that the last payload test
    // sends on purpose.
    list = Json::Value(Json::arrayValue);
    for (const App& app : apps) {
        Json::Value entry;
        entry["appName"] = app.name;
        entry["imageLink"] = app.image;
        entry["appLink"] = "https://store.example/" + app.name;
        entry["language"] = app.language;
        list.append(entry);
    }
    return CJsonSerializer::StyledText(root);
}

// Names and image links differ by index, so a set of them counts the apps. The language "en"
// passes the filter on the fixture's device.
std::vector<App> englishApps(int count) {
    std::vector<App> apps;
    for (int i = 0; i < count; ++i)
        apps.push_back({"app" + std::to_string(i), "icons/" + std::to_string(i) + ".png", "en"});
    return apps;
}

// The app list and the device description are static members of GameBaseLayer and outlive a menu.
// The fixture therefore resets both around each test, or one test's apps would show up in the
// next.
class PromotedApps : public game::testing::MenuTest {
protected:
    void SetUp() override {
        MenuTest::SetUp();
        GameBaseLayer::listAppInfos.clear();
        // An English device in a country other than VN is the default, so Vietnamese apps are
        // dropped unless a test sets another device.
        setDevice(R"({"UID":"d","language":"en","country":"GB"})");
    }
    void TearDown() override {
        GameBaseLayer::listAppInfos.clear();
        GameBaseLayer::setDeviceInfo(nullptr);
        MenuTest::TearDown();
    }
    // A null `json` removes the description altogether, which is the state before the host has
    // sent one. Other text goes through the same update function that the game code offers.
    static void setDevice(const char* json) {
        if (!json) {
            GameBaseLayer::setDeviceInfo(nullptr);
            return;
        }
        CommonFunction::updateDeviceInfo(json);
    }
    // The menu has to be running before the event is sent, because it builds the strip in answer
    // to it. The returned layer belongs to the running scene, so another call, which replaces that
    // scene, needs its own result.
    MenuScene* menuWith(const std::vector<App>& apps) {
        show(MenuScene::createScene(false, MODE_ENDLESS));
        CommonFunction::SendBroadCastGameEvent(RECEIVED_PROMOTION_APPS, payload(apps).c_str());
        return runningLayer<MenuScene>();
    }
    // The distance between neighbouring icon centres: a 60 unit icon and a gap of 3 make 63.
    static float slot() { return ButtonAppInfo::iconSize().width + 3; }
    static std::vector<std::string> namesInStripOrder(const MenuScene* menu) {
        std::vector<std::string> names;
        for (const ButtonAppInfo* button : menu->getAppButtons())
            names.push_back(button->getAppInfo()->getAppName());
        return names;
    }
};

TEST_F(PromotedApps, TwoAppsSitCentredOnOnePageJustUnderTheTimeTrialButton) {
    // The strip is four slots wide, 4 × 63 = 252, however few apps it holds. Its centre is at 126,
    // so two icons sit half a slot to each side, at 94.5 and 157.5. These places depend on the
    // index on the page, not on which app the shuffle put there.
    MenuScene* menu = menuWith(englishApps(2));
    engine::ui::PageView* strip = menu->getPromotionPageView();
    ASSERT_NE(strip, nullptr);
    ASSERT_EQ(strip->getPages().size(), 1u);
    const engine::Size icon = ButtonAppInfo::iconSize();
    EXPECT_FLOAT_EQ(icon.width, 60);  // the sample picture is 120 pixels wide
    EXPECT_FLOAT_EQ(strip->getContentSize().width, slot() * 4);
    EXPECT_FLOAT_EQ(strip->getContentSize().height, icon.height + 10);
    const engine::Rect box = strip->getBoundingBox();
    EXPECT_FLOAT_EQ(box.getMidX(), 160);
    // Y grows upwards, so this compares the strip's top edge with the button's bottom edge.
    EXPECT_FLOAT_EQ(box.getMaxY(), menu->getTimeTrialButton()->getBoundingBox().getMinY() -
                                       10 * GlobalConstant::ABSOLUTE_CONTENT_SCALE);

    ASSERT_EQ(menu->getAppButtons().size(), 2u);
    std::vector<float> xs;
    for (const ButtonAppInfo* button : menu->getAppButtons()) {
        xs.push_back(button->getPositionX());
        EXPECT_FLOAT_EQ(button->getPositionY(), strip->getContentSize().height * 0.5f);
        EXPECT_EQ(button->getNormalPictureName(), "sample_app_icon.png");
    }
    const float centre = strip->getContentSize().width * 0.5f;
    EXPECT_FLOAT_EQ(xs[0], centre - slot() * 0.5f);
    EXPECT_FLOAT_EQ(xs[1], centre + slot() * 0.5f);
    // The shuffle makes the order of the requests unpredictable, so they are compared as a set.
    std::set<std::string> asked;
    for (const auto& args : callsOf("loadImageFromUrl")) asked.insert(std::get<std::string>(args[0]));
    EXPECT_EQ(asked,
              (std::set<std::string>{std::string(BASE) + "icons/0.png", std::string(BASE) + "icons/1.png"}));
}

TEST_F(PromotedApps, FiveAppsFillTwoPagesInAShuffledOrderThatChangesBetweenBuilds) {
    // A fixed seed keeps the run repeatable. Five apps have 120 orders, so two unseeded shuffles
    // could now and then agree and fail the last check.
    srand48(7);
    MenuScene* menu = menuWith(englishApps(5));
    engine::ui::PageView* strip = menu->getPromotionPageView();
    ASSERT_NE(strip, nullptr);
    ASSERT_EQ(strip->getPages().size(), 2u);
    // The left end of a full row: 126 − 1.5 × 63 = 31.5, followed by 94.5, 157.5 and 220.5. The
    // fifth app, alone on page two, also starts at 31.5 and is not centred as a short single page
    // is.
    const float x0 = strip->getContentSize().width * 0.5f - slot() * 1.5f;
    std::vector<size_t> perPage;
    for (engine::ui::Layout* page : strip->getPages()) {
        std::vector<float> xs;
        for (engine::Node* child : page->getChildren())
            if (dynamic_cast<ButtonAppInfo*>(child)) xs.push_back(child->getPositionX());
        for (size_t i = 0; i < xs.size(); ++i) EXPECT_FLOAT_EQ(xs[i], x0 + static_cast<float>(i) * slot());
        perPage.push_back(xs.size());
    }
    EXPECT_EQ(perPage, (std::vector<size_t>{4, 1}));
    const std::vector<std::string> first = namesInStripOrder(menu);
    // Five different names show that the shuffle neither lost nor doubled an app.
    EXPECT_EQ(std::set<std::string>(first.begin(), first.end()).size(), 5u);

    CommonFunction::SendBroadCastGameEvent(RECEIVED_PROMOTION_APPS, payload(englishApps(5)).c_str());
    EXPECT_NE(namesInStripOrder(menu), first);
}

TEST_F(PromotedApps, VietnameseAppsAreKeptOnlyForAVietnameseDevice) {
    // The codes "VI" and "vn" both mark a Vietnamese app, whatever their case. On the device side
    // either the language "Vi" or the country "VN" is enough to keep all three; with no
    // description only the English app stays.
    const std::vector<App> apps = {{"en", "e.png", "en"}, {"vi", "v.png", "VI"}, {"vn", "n.png", "vn"}};
    struct Case {
        const char* device;  // null: no description has arrived
        size_t kept;
    };
    for (const Case& c : {Case{nullptr, 1}, Case{R"({"UID":"d","language":"en","country":"US"})", 1},
                          Case{R"({"UID":"d","language":"Vi","country":"US"})", 3},
                          Case{R"({"UID":"d","language":"en","country":"VN"})", 3}}) {
        SCOPED_TRACE(c.device ? c.device : "no device");
        // The device must be set before the event goes out, since the list is filtered as it
        // arrives.
        setDevice(c.device);
        MenuScene* menu = menuWith(apps);
        EXPECT_EQ(GameBaseLayer::listAppInfos.size(), c.kept);
        EXPECT_EQ(menu->getAppButtons().size(), c.kept);
        // The stored list still begins with the payload's first app after the strip was built; the
        // shuffled order shows only in the buttons.
        EXPECT_EQ(GameBaseLayer::listAppInfos.at(0)->getAppName(), "en");
    }
}

TEST_F(PromotedApps, AnArrivingIconReplacesTheSampleOnTheFirstButtonWithItsLinkOnly) {
    MenuScene* menu =
        menuWith({{"a1", "shared.png", "en"}, {"a2", "shared.png", "en"}, {"b", "own.png", "en"}});
    const std::string shared = std::string(BASE) + "shared.png";
    ButtonAppInfo* first = nullptr;
    ButtonAppInfo* second = nullptr;
    for (ButtonAppInfo* button : menu->getAppButtons()) {
        // The shuffle decides where the two sharing apps land, so they are told apart by strip
        // order: the first match fills `first`, the next one `second`.
        if (button->getAppInfo()->getImageLink() != shared) continue;
        (first ? second : first) = button;
    }
    ASSERT_TRUE(first && second);

    // A failed download leaves the sample picture in place.
    CommonFunction::SendBroadCastGameEvent(FAIL_LOAD_IMAGE, shared.c_str());
    EXPECT_EQ(first->getNormalPictureName(), "sample_app_icon.png");

    // A 40 × 20 pixel picture is 20 × 10 units: stretched to the 60 × 60 slot.
    engine::Image* picture = engine::Image::createWithRawData(40, 20, std::vector<uint8_t>(40 * 20 * 4, 200));
    CommonFunction::PushImageData(picture, shared.c_str());  // stores it and raises event 6
    EXPECT_EQ(first->getNormalPictureName(), shared);
    EXPECT_FLOAT_EQ(first->getScaleX(), 60.0f / 20);
    EXPECT_FLOAT_EQ(first->getScaleY(), 60.0f / 10);
    // One event fills one button, even though both wait for the same link.
    EXPECT_EQ(second->getNormalPictureName(), "sample_app_icon.png");

    // A later strip shows the stored picture at once and asks only for the others.
    engine::HostBridge::shared().clearRecordedCalls();
    CommonFunction::SendBroadCastGameEvent(
        RECEIVED_PROMOTION_APPS, payload({{"a1", "shared.png", "en"}, {"b", "own.png", "en"}}).c_str());
    // Comparing the two conditions checks both directions: the button with the shared link has the
    // stored picture, and the other one does not.
    for (const ButtonAppInfo* button : menu->getAppButtons())
        EXPECT_EQ(button->getNormalPictureName() == shared, button->getAppInfo()->getImageLink() == shared);
    ASSERT_EQ(callsOf("loadImageFromUrl").size(), 1u);
    EXPECT_EQ(std::get<std::string>(callsOf("loadImageFromUrl")[0][0]), std::string(BASE) + "own.png");
    // The texture cache is shared by the whole process, so a picture left there would replace the
    // sample in a later test.
    engine::TextureCache::shared().removeTextureForKey(shared);
}

TEST_F(PromotedApps, TouchingAnIconOpensItsLinkAndReportsTheClick) {
    MenuScene* menu = menuWith(englishApps(1));
    ASSERT_EQ(menu->getAppButtons().size(), 1u);
    tap(menu->getAppButtons()[0]);
    const auto opened = callsOf("openURL");
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(std::get<std::string>(opened[0][0]), "https://store.example/app0");
    const auto reports = callsOf("logFirebaseAnalyticsEvent");
    // Other reports may come before the click, so the last one is read.
    ASSERT_FALSE(reports.empty());
    EXPECT_EQ(std::get<std::string>(reports.back()[0]), "promoAppClick");
    EXPECT_EQ(std::get<std::string>(reports.back()[1]), "https://store.example/app0");
    EXPECT_EQ(std::get<int64_t>(reports.back()[2]), 1);
}

TEST_F(PromotedApps, APayloadWithoutAListKeepsTheListButTakesTheStripDown) {
    MenuScene* menu = menuWith(englishApps(3));
    ASSERT_NE(menu->getPromotionPageView(), nullptr);
    // Zeroed first so that the stamp can be seen to change: it is written even when the payload
    // cannot be parsed.
    GlobalConstant::lastSuccessGetRemoteConfig = 0;
    CommonFunction::SendBroadCastGameEvent(RECEIVED_PROMOTION_APPS, "{broken");
    EXPECT_EQ(GlobalConstant::lastSuccessGetRemoteConfig, engine::Clock::nowSeconds());
    EXPECT_EQ(GameBaseLayer::listAppInfos.size(), 3u);
    // The menu rebuilds after any list event: one strip, never a second over the first.
    auto strips = [menu] {
        // Counts the menu's direct children, because the getter returns a single strip and could
        // not reveal an old one left beneath it.
        return std::count_if(menu->getChildren().begin(), menu->getChildren().end(), [](engine::Node* child) {
            return dynamic_cast<engine::ui::PageView*>(child) != nullptr;
        });
    };
    EXPECT_EQ(strips(), 1);
    EXPECT_EQ(menu->getAppButtons().size(), 3u);

    // This text parses but its list is null, a different way to have no list than broken JSON. The
    // three apps must survive it too.
    CommonFunction::SendBroadCastGameEvent(RECEIVED_PROMOTION_APPS, R"({"baseUrl":"x","listApps":null})");
    EXPECT_EQ(GameBaseLayer::listAppInfos.size(), 3u);
    // The menu builds its strip again from the list it kept.
    ASSERT_NE(menu->getPromotionPageView(), nullptr);
    EXPECT_EQ(strips(), 1);
    EXPECT_EQ(menu->getAppButtons().size(), 3u);
}

TEST_F(PromotedApps, TheStripOnTheRealMenuScreen) {
    game::testing::HeadlessScreen screen;
    ASSERT_TRUE(screen.open());
    srand48(3);
    MenuScene* menu = menuWith(englishApps(3));
    std::vector<uint8_t> orange;
    for (int i = 0; i < 120 * 120; ++i) orange.insert(orange.end(), {240, 120, 30, 255});
    engine::Image* picture = engine::Image::createWithRawData(120, 120, std::move(orange));
    // The link belongs to app1, so one of the three icons turns orange and the others keep the
    // sample.
    CommonFunction::PushImageData(picture, (std::string(BASE) + "icons/1.png").c_str());
    runFrames(2);
    EXPECT_FALSE(screen.shoot("menu_promoted_apps.png").empty());
    EXPECT_EQ(menu->getAppButtons().size(), 3u);
    engine::TextureCache::shared().removeTextureForKey(std::string(BASE) + "icons/1.png");
}

}  // namespace
