// The daily bonus and the push token through the menu, a stand-in service and the real client.
#include <string>

#include "engine/scene/Scene.h"
#include "game/app/GameUtils.h"
#include "game/protection/BuildSettings.h"
#include "game/scenes/base/CommonFunction.h"
#include "game/scenes/base/GameEventId.h"
#include "game/scenes/menu/MenuScene.h"
#include "online/OnlineTestSupport.h"

namespace {

// The service's envelope: status 0 means success, and the reward lies inside `data`. The handler
// that is called directly further down takes only that inner part.
constexpr const char* BONUS_FIVE = R"({"status":0,"message":"","data":{"reward":5}})";

// Each test sets the server's reply, enters the menu and runs frames until the request or its
// effect is seen. The time of the last answer and the gem balance are global, so the tests that
// depend on them set them first.
class DailyBonus : public game::testing::OnlineTest {
protected:
    MenuScene* enterMenu() {
        engine::Scene* scene = MenuScene::createScene(false, MODE_ENDLESS);
        // The first entry starts the director; later ones replace the running scene, which lets a
        // test enter the menu again and again.
        if (director().getRunningScene())
            director().replaceScene(scene);
        else
            director().runWithScene(scene);
        // The frames let the new scene take over before its layer is read from the director.
        runFrames(2);
        return dynamic_cast<MenuScene*>(director().getRunningScene()->getChildren().at(0));
    }
    // Long enough for an answer from loopback to arrive and be handled.
    void settle() {
        // The condition is never true, so the whole time passes. It is for showing that something
        // did not happen, where there is no event to wait for.
        runFramesUntil([] { return false; }, 0.3);
    }
};

TEST_F(DailyBonus, TheFirstEntryCreditsSavesAndTellsAndTheNextOnesWaitFifteenMinutes) {
    // Zero means no answer has come yet, so the very next entry asks.
    GlobalConstant::lastCheckDailyBonus = 0;
    GlobalConstant::totalGem = 10;
    // The request goes out on entry, so the reply has to be in place before the menu is made.
    server.setReply("/checkDailyBonus", {200, BONUS_FIVE});

    MenuScene* menu = enterMenu();
    ASSERT_TRUE(runFramesUntil([&] { return popUpOn(menu).shown; }));
    const PopUp popUp = popUpOn(menu);
    EXPECT_EQ(popUp.title, "Daily Bonus");
    EXPECT_EQ(popUp.text, "Congratuations, You have got +5 Dimorphodon coin!");
    EXPECT_EQ(GlobalConstant::totalGem, 15);
    const auto saves = callsOf("saveEncryptGameData");
    ASSERT_EQ(saves.size(), 1u);
    EXPECT_EQ(std::get<std::string>(saves[0][0]), "data");
    // The saved text is compared after decryption: 10 + 5 gems give 15, followed by the plus sign
    // and the salt.
    EXPECT_EQ(GameUtils::blowFishDecrypt(std::get<std::string>(saves[0][1])),
              std::string("15+") + BuildSettings::checksumSalt());
    const auto& sounds = engine::AudioEngine::shared().playedEffects();
    EXPECT_NE(std::find(sounds.begin(), sounds.end(), "sfx_bonus.mp3"), sounds.end());
    const time_t answeredAt = GlobalConstant::lastCheckDailyBonus;
    EXPECT_GT(answeredAt, 0);

    // One second short of the 900 that must pass; the further 2 below make 901, and the menu asks
    // again.
    engine::Clock::advance(899);
    enterMenu();
    settle();
    EXPECT_EQ(server.receivedCount("/checkDailyBonus"), 1u);

    engine::Clock::advance(2);
    enterMenu();
    ASSERT_TRUE(runFramesUntil([&] { return server.receivedCount("/checkDailyBonus") == 2; }));
}

TEST_F(DailyBonus, AFailedAnswerIsAskedAgainOnTheNextEntryWithoutAWord) {
    GlobalConstant::lastCheckDailyBonus = 0;
    server.setReply("/checkDailyBonus", {500, "down"});
    for (size_t entry = 1; entry <= 2; ++entry) {
        MenuScene* menu = enterMenu();
        // The server counts over the whole test, so the first entry waits for a total of 1 and the
        // second for 2.
        ASSERT_TRUE(runFramesUntil([&] { return server.receivedCount("/checkDailyBonus") == entry; }));
        settle();
        EXPECT_FALSE(popUpOn(menu).shown);
    }
    // A failure leaves the time at zero, and that is why the next entry asks at once instead of
    // waiting fifteen minutes.
    EXPECT_EQ(GlobalConstant::lastCheckDailyBonus, 0);
}

TEST_F(DailyBonus, TheAnswerDecidesWhatIsCreditedAndShown) {
    struct Case {
        const char* data;
        int credited;
        const char* text;  // "" = no pop-up
    };
    // A message from the service replaces the standard text. A reward of 0, below 0 or absent
    // credits nothing and shows nothing, even with a message; -3 must not take gems away.
    const Case cases[] = {
        {R"({"reward":5,"message":"Welcome back!"})", 5, "Welcome back!"},
        {R"({"reward":0})", 0, ""},
        {R"({"reward":-3,"message":"x"})", 0, ""},
        {R"({"message":"no reward"})", 0, ""},
        {"", 0, ""},
        {"not json", 0, ""},
    };
    GameBaseLayer* layer = enterMenu();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.data);
        // A pop-up left from the case before would be mistaken for one shown by this answer.
        layer->closeShowingPopUp();
        GlobalConstant::lastCheckDailyBonus = 0;
        GlobalConstant::totalGem = 10;
        // The handler is called directly with the inner data, so these cases need no reply from
        // the server.
        layer->onSuccessGetDailyBonus(c.data);
        EXPECT_EQ(GlobalConstant::lastCheckDailyBonus, engine::Clock::nowSeconds())
            << "stamped whatever the data";
        EXPECT_EQ(GlobalConstant::totalGem, 10 + c.credited);
        const PopUp popUp = popUpOn(layer);
        EXPECT_EQ(popUp.shown, *c.text != '\0');
        if (popUp.shown) {
            EXPECT_EQ(popUp.title, "Daily Bonus");
            EXPECT_EQ(popUp.text, c.text);
        }
    }
}

TEST_F(DailyBonus, APushTokenIsRegisteredOnceAndOnlyThenKeptByTheHost) {
    server.setReply("/updateRemoteToken", {200, R"({"status":0,"message":"","data":null})"});
    enterMenu();
    CommonFunction::SendBroadCastGameEvent(RECEIVED_REMOTE_TOKEN, "push-token-1");
    // The host is told to keep the token only after the service has accepted it, so this call
    // marks the end of the round trip.
    ASSERT_TRUE(runFramesUntil([&] { return !callsOf("saveRemoteToken").empty(); }));
    settle();
    EXPECT_EQ(callsOf("saveRemoteToken").size(), 1u);
    ASSERT_EQ(server.receivedCount("/updateRemoteToken"), 1u);
    const std::vector<game::testing::TestWebServer::Received> requests = server.received();
    // The list covers all paths, so a size of 1 shows that the token was the only thing sent and
    // that the first entry is its request.
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].params.find("token")->second, "push-token-1");

    // Refused by the service: silent, and the host is not told to keep it.
    server.setReply("/updateRemoteToken", {200, R"({"status":1,"message":"bad checksum"})"});
    CommonFunction::SendBroadCastGameEvent(RECEIVED_REMOTE_TOKEN, "push-token-2");
    // Wait for the request first, then for its answer to be handled; otherwise the unchanged count
    // below could just mean it was read too early.
    ASSERT_TRUE(runFramesUntil([&] { return server.receivedCount("/updateRemoteToken") == 2; }));
    settle();
    EXPECT_EQ(callsOf("saveRemoteToken").size(), 1u);

    // Before the device description: nothing is sent, nothing kept.
    GameBaseLayer::setDeviceInfo(nullptr);
    CommonFunction::SendBroadCastGameEvent(RECEIVED_REMOTE_TOKEN, "push-token-3");
    CommonFunction::SendBroadCastGameEvent(RECEIVED_REMOTE_TOKEN, nullptr);
    settle();
    EXPECT_EQ(server.receivedCount("/updateRemoteToken"), 2u);
}

}  // namespace
