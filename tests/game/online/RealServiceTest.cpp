// The game against the real web service (the library the desktop game embeds), over HTTPS with
// its own certificate: the service accepts what the game sends, device names with blanks and
// "&" included, and grants one bonus per day.
#include <ctime>
#include <string>

#include "OnlineTestSupport.h"
#include "engine/scene/Scene.h"
#include "game/protection/BuildSettings.h"
#include "game/scenes/menu/MenuScene.h"
#include "service/Database.h"
#include "service/WebService.h"

namespace {

class RealService : public game::testing::OnlineTest {
protected:
    void SetUp() override {
        OnlineTest::SetUp();
        // The service takes device ids of the form the hosts make (the desktop's: a UUID).
        setDevice(
            R"({"UID":"0f8fad5b-d9cb-469f-a165-70867728950e","platform":"linux","appVer":"1.2",)"
            R"("buildVer":"34","os":"Debian 12","deviceName":"Bob & Alice's box #2","jailBroken":false,)"
            R"("language":"en","country":"GB","timeZone":-5})");
        service::ServiceConfig config;
        config.bindAddress = "127.0.0.1";
        config.port = 0;
        config.databasePath = (storeDir / "service.db").string();
        config.settings.checksumSalt = BuildSettings::checksumSalt();  // one setting for both sides
        config.logLevel = service::LogLevel::ERROR;
        web = std::make_unique<service::WebService>(config, accessLog, [this] { return serviceNow; });
        std::string error;
        ASSERT_TRUE(web->start(error)) << error;
        ASSERT_TRUE(engine::HttpClient::getInstance()->setExtraTrustedCertificate(web->certificateFile()));
        GameUtils::setApiBaseUrl(web->baseUrl());
        engine::HttpClient::getInstance()->setTimeoutForTotal(5);
    }
    void TearDown() override {
        engine::HttpClient::destroyInstance();
        web->stop();
        OnlineTest::TearDown();
    }

    // A start of the game: the request timestamp is not kept across runs.
    MenuScene* startAndEnterMenu() {
        GlobalConstant::lastCheckDailyBonus = 0;
        director().reset();
        director().runWithScene(MenuScene::createScene(false, MODE_ENDLESS));
        runFrames(2);
        auto* menu = dynamic_cast<MenuScene*>(director().getRunningScene()->getChildren().at(0));
        EXPECT_TRUE(runFramesUntil([] { return GlobalConstant::lastCheckDailyBonus != 0; }));
        runFrames(1);
        return menu;
    }

    time_t serviceNow = 1767268800;  // 2026-01-01 12:00 UTC
    service::AccessLog accessLog{service::LogLevel::ERROR, [](const std::string&) {}};
    std::unique_ptr<service::WebService> web;
};

TEST_F(RealService, OneBonusADayForADeviceWhoseNameNeedsEncoding) {
    ASSERT_EQ(GameBaseLayer::deviceInfo->getDeviceName(), "Bob & Alice's box #2");
    GlobalConstant::totalGem = 10;

    MenuScene* menu = startAndEnterMenu();
    PopUp popUp = popUpOn(menu);
    ASSERT_TRUE(popUp.shown) << "the service refused the request";
    EXPECT_EQ(popUp.title, "Daily Bonus");
    EXPECT_EQ(popUp.text, "Congratuations, You have got +5 Dimorphodon coin!");
    EXPECT_EQ(GlobalConstant::totalGem, 15);

    serviceNow += 3 * 3600;  // later the same day
    menu = startAndEnterMenu();
    EXPECT_FALSE(popUpOn(menu).shown);
    EXPECT_EQ(GlobalConstant::totalGem, 15);

    serviceNow += 24 * 3600;  // the next day
    menu = startAndEnterMenu();
    EXPECT_TRUE(popUpOn(menu).shown);
    EXPECT_EQ(GlobalConstant::totalGem, 20);
}

// The first claim reaches the service and is granted, but its answer never reaches the game (it
// was closed, or the network failed): the next entry asks with the same claim id and is credited;
// a later claim the same day gets nothing.
TEST_F(RealService, AClaimWhoseAnswerWasLostIsCreditedOnTheNextEntry) {
    GlobalConstant::totalGem = 10;
    auto* layer = engine::createAutoreleased<GameBaseLayer>();
    layer->requestCheckDailyBonus(nullptr, nullptr);  // nobody hears its answer
    std::string error;
    auto records = service::Database::open((storeDir / "service.db").string(), error);
    ASSERT_TRUE(records) << error;
    ASSERT_TRUE(runFramesUntil([&] {
        const auto rows = records->query("SELECT count(*) FROM daily_bonus_grants");
        return rows && !rows->empty() && std::get<int64_t>(rows->front().front()) == 1;
    }));
    EXPECT_EQ(GlobalConstant::totalGem, 10);

    MenuScene* menu = startAndEnterMenu();
    EXPECT_EQ(popUpOn(menu).title, "Daily Bonus");
    EXPECT_EQ(GlobalConstant::totalGem, 15);
    serviceNow += 3600;
    menu = startAndEnterMenu();
    EXPECT_FALSE(popUpOn(menu).shown);
    EXPECT_EQ(GlobalConstant::totalGem, 15);
    const auto rows = records->query("SELECT count(*) FROM daily_bonus_grants");
    ASSERT_TRUE(rows);
    EXPECT_EQ(rows->front().front(), service::Database::Value(int64_t{1}));
}

TEST_F(RealService, ATokenWithBlanksAndAmpersandsIsRegistered) {
    MenuScene* menu = startAndEnterMenu();
    menu->closeShowingPopUp();
    menu->onReceivedRemoteToken("fcm token&with=odd#chars");
    ASSERT_TRUE(runFramesUntil([&] { return !callsOf("saveRemoteToken").empty(); }));
    EXPECT_FALSE(popUpOn(menu).shown);
}

}  // namespace
