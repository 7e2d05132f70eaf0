/*
 * Sends host events through the channel in CommonFunction and checks when, in what order and on
 * which layers they arrive. Events sent before a scene has entered, or during a transition, are
 * queued; once a scene is open they are delivered within the call, except that an event held from
 * before a recorded game goes through the recorder a frame later. Layers note what they hear in
 * one shared list, and the channel's own state is static too, so the fixture resets both. The
 * later tests cover the pop-ups, rewards and settings that the layer base class handles.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "GameTestSupport.h"
#include "engine/action/Actions.h"
#include "engine/scene/Scene.h"
#include "engine/scene/TransitionFade.h"
#include "game/app/GlobalConstant.h"
#include "game/online/DeviceInfo.h"
#include "game/online/GameSettings.h"
#include "game/popups/LoadingIndicatorLayer.h"
#include "game/popups/MessageBoxLayer.h"
#include "game/replay/Recorder.h"
#include "game/scenes/base/CommonFunction.h"
#include "game/scenes/base/GameBaseLayer.h"

namespace {

// Shared by all recording layers, so its order is the order of delivery across layers as well as
// within one. Tests also clear it midway to drop what earlier steps produced.
std::vector<std::string> heard;

// A scene layer that writes each handled host event as "name:id:payload".
class RecordingLayer : public GameBaseLayer {
public:
    // The name is what tells layers apart in the list, so layers alive in the same test need
    // different ones.
    static RecordingLayer* create(const std::string& name) {
        auto* layer = engine::createAutoreleased<RecordingLayer>();
        layer->setName(name);
        return layer;
    }
    void onReceivedGameData(const char* data) override {
        // A null text must be caught before it is joined to a string. It is noted as the word
        // null, which lets tests check that the handler ran without a text.
        heard.push_back(getName() + ":1:" + (data ? data : "null"));
    }
    void onReadyShowInterstitial() override { heard.push_back(getName() + ":8"); }
    void onReceivedRemoteToken(const char* token) override {
        heard.push_back(getName() + ":17:" + (token ? token : "null"));
    }
    std::string getDescription() const override { return "RecordingLayer"; }
};

engine::Scene* sceneWith(GameBaseLayer* layer) {
    engine::Scene* scene = engine::Scene::create();
    scene->addChild(layer);
    return scene;
}

// Gives each test a closed, empty channel and known values in the static fields that host events
// can change.
class EventChannel : public game::testing::SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        // Static state outlives a test, so without this a queued event could arrive in the next
        // test's first scene.
        CommonFunction::resetChannel();
        GlobalConstant::isAuthenticatePlayer = false;
        // Stamped with the present time, so the last fetch has an age of about zero during the
        // test.
        GlobalConstant::lastSuccessGetRemoteConfig = engine::Clock::nowSeconds();
        heard.clear();
    }
    void TearDown() override {
        // The scenes go first and the channel is reset after them, so anything the teardown leaves
        // in the channel is cleared too.
        SceneTest::TearDown();
        CommonFunction::resetChannel();
    }
};

TEST_F(EventChannel, EventsBeforeTheFirstSceneArriveInOrderWhenItHasEntered) {
    CommonFunction::SendBroadCastGameEvent(1, "saved");
    CommonFunction::SendBroadCastGameEvent(17, nullptr);
    // Creating a layer does not open the channel: the event sent right after this still has to
    // wait behind the two before it.
    RecordingLayer* first = RecordingLayer::create("first");
    CommonFunction::SendBroadCastGameEvent(8, nullptr);
    EXPECT_TRUE(heard.empty());
    director().runWithScene(sceneWith(first));
    runFrames(1);
    EXPECT_EQ(heard, (std::vector<std::string>{"first:1:saved", "first:17:null", "first:8"}));
    CommonFunction::SendBroadCastGameEvent(8, nullptr);  // delivering now: at once
    EXPECT_EQ(heard.back(), "first:8");
    // Three queued and one direct. A queue that was not emptied on delivery would give more.
    EXPECT_EQ(heard.size(), 4u);
}

TEST_F(EventChannel, AnEventDuringATransitionReachesTheNextSceneAndLiveLayersButNotADestroyedOne) {
    director().runWithScene(sceneWith(RecordingLayer::create("menu")));
    runFrames(1);
    // Pushing keeps the menu's scene alive underneath, while the replacement below takes only the
    // game's scene away.
    director().pushScene(sceneWith(RecordingLayer::create("game")));
    runFrames(1);
    heard.clear();

    director().replaceScene(
        engine::TransitionFade::create(1.0f, sceneWith(RecordingLayer::create("result"))));
    runFrames(10);  // mid-fade: the channel queues
    CommonFunction::SendBroadCastGameEvent(1, "late");
    EXPECT_TRUE(heard.empty());
    // With the 10 frames before, this makes 70, past the 60 frames that the one-second fade takes.
    runFrames(60);
    // "game" was replaced and destroyed; "menu" lives below and still hears host events.
    std::sort(heard.begin(), heard.end());
    EXPECT_EQ(heard, (std::vector<std::string>{"menu:1:late", "result:1:late"}));
}

// An event held from before a game began reaches it through the recorder, one frame after the
// scene opens the channel, so the game's replay gets it at the same frame.
TEST_F(EventChannel, AnEventHeldFromBeforeAGameIsRecordedInIt) {
    CommonFunction::SendBroadCastGameEvent(1, "before");
    RecordingLayer* play = RecordingLayer::create("play");
    replay::Recorder& recorder = replay::Recorder::shared();
    std::string recorded;
    // The sink writes into a local variable through a reference, so it has to be taken off the
    // shared recorder before this test returns.
    recorder.setRecordSink([&recorded](const replay::RecordedGame& game) { recorded = game.replay; });
    // The game begins before its scene runs, so the recorder is already live when the channel
    // opens and the held event passes through it.
    recorder.beginGame(play, 0, 1);
    director().runWithScene(sceneWith(play));
    runFrames(1);
    EXPECT_TRUE(heard.empty()) << "not at the opening: at the next frame";
    runFrames(1);
    EXPECT_EQ(heard, (std::vector<std::string>{"play:1:before"}));
    // Finishing the game hands the replay to the sink, so the recorded text can be checked only
    // after this call.
    recorder.finishGame(play, 0);
    recorder.setRecordSink(nullptr);
    EXPECT_NE(recorded.find("e1 \"before\""), std::string::npos) << recorded;
}

// The authentication flag starts false in SetUp, so one of these events must have set it. The list
// shows that only id 1 reached a handler that the recording layer overrides, and that its missing
// text arrived as null.
TEST_F(EventChannel, AuthenticationIsRecordedOnAnyLayerAndUnknownIdsAreIgnored) {
    director().runWithScene(sceneWith(RecordingLayer::create("any")));
    runFrames(1);
    CommonFunction::SendBroadCastGameEvent(3, "x");
    CommonFunction::SendBroadCastGameEvent(13, nullptr);
    CommonFunction::SendBroadCastGameEvent(1, nullptr);  // a text handler without a text
    CommonFunction::SendBroadCastGameEvent(18, nullptr);
    EXPECT_TRUE(GlobalConstant::isAuthenticatePlayer);
    EXPECT_EQ(heard, (std::vector<std::string>{"any:1:null"}));
}

// Uses the channel fixture unchanged, under its own name in the test output.
class PopUpSlot : public EventChannel {};

TEST_F(PopUpSlot, MessageBoxReplacesTheIndicatorAndAnEarlierBox) {
    RecordingLayer* layer = RecordingLayer::create("layer");
    director().runWithScene(sceneWith(layer));
    runFrames(1);
    layer->showLoadingIndicator();
    ASSERT_NE(layer->getChildByTag(GameBaseLayer::TAG_LOADING_INDICATOR), nullptr);
    layer->showPopUpMessage("Information", "first", nullptr, nullptr, nullptr, nullptr, nullptr);
    EXPECT_EQ(layer->getChildByTag(GameBaseLayer::TAG_LOADING_INDICATOR), nullptr);
    engine::Node* first = layer->getChildByTag(GameBaseLayer::TAG_POPUP_MESSAGE);
    ASSERT_NE(first, nullptr);
    layer->showPopUpMessage("Information", "second", nullptr, nullptr, nullptr, nullptr, nullptr);
    // Counts by tag because a lookup by tag returns a single child and would hide a second box
    // left behind.
    size_t boxes = 0;
    for (engine::Node* child : layer->getChildren())
        boxes += child->getTag() == GameBaseLayer::TAG_POPUP_MESSAGE;
    EXPECT_EQ(boxes, 1u);
    EXPECT_NE(layer->getChildByTag(GameBaseLayer::TAG_POPUP_MESSAGE), first);
    layer->closeLoadingIndicator();  // nothing to close: no harm
    layer->closeShowingPopUp();
    EXPECT_EQ(layer->getChildByTag(GameBaseLayer::TAG_POPUP_MESSAGE), nullptr);
}

TEST_F(PopUpSlot, ButtonsSitWhereTheCancelActionPutsThemAndRunTheirActionOnTheParent) {
    RecordingLayer* layer = RecordingLayer::create("layer");
    director().runWithScene(sceneWith(layer));
    runFrames(1);
    int ok = 0, cancel = 0;
    // The cancel action decides the layout: with one there are two buttons, at three quarters and
    // one quarter of the panel's width, so at 300 and 100 on a panel 400 wide. The titles are left
    // null, which gives OK and NO.
    layer->showPopUpMessage("Title", "Two buttons", nullptr, engine::CallFunc::create([&] { ++ok; }), nullptr,
                            engine::CallFunc::create([&] { ++cancel; }), nullptr);
    auto* box = static_cast<MessageBoxLayer*>(layer->getChildByTag(GameBaseLayer::TAG_POPUP_MESSAGE));
    ASSERT_NE(box, nullptr);
    ASSERT_NE(box->getNoButton(), nullptr);
    const engine::Size panel = box->getPanel()->getContentSize();
    EXPECT_FLOAT_EQ(box->getOkButton()->getPositionX(), panel.width * 0.75f);
    EXPECT_FLOAT_EQ(box->getNoButton()->getPositionX(), panel.width * 0.25f);
    EXPECT_EQ(box->getOkButton()->getTitleText(), "OK");
    EXPECT_EQ(box->getNoButton()->getTitleText(), "NO");

    box->touchButtonEvent(box->getOkButton(),
                          engine::ui::Widget::TouchEventType::BEGAN);  // only ended counts
    EXPECT_NE(layer->getChildByTag(GameBaseLayer::TAG_POPUP_MESSAGE), nullptr);
    // The end of the touch closes the box within the call, so the old box pointer must not be used
    // after this line.
    box->touchButtonEvent(box->getOkButton(), engine::ui::Widget::TouchEventType::ENDED);
    EXPECT_EQ(layer->getChildByTag(GameBaseLayer::TAG_POPUP_MESSAGE), nullptr);
    runFrames(2);  // the action runs on the layer, after the box is gone
    EXPECT_EQ(ok, 1);
    EXPECT_EQ(cancel, 0);

    // Without a cancel action there is no second button, even though a text is passed in the last
    // place, and OK moves to the middle.
    layer->showPopUpMessage("Title", "One button", nullptr, nullptr, nullptr, nullptr, "ignored");
    box = static_cast<MessageBoxLayer*>(layer->getChildByTag(GameBaseLayer::TAG_POPUP_MESSAGE));
    EXPECT_EQ(box->getNoButton(), nullptr);
    EXPECT_FLOAT_EQ(box->getOkButton()->getPositionX(), box->getPanel()->getContentSize().width * 0.5f);
}

TEST_F(PopUpSlot, RewardCreditsOnlyAPositiveNumber) {
    RecordingLayer* layer = RecordingLayer::create("layer");
    director().runWithScene(sceneWith(layer));
    runFrames(1);
    GlobalConstant::totalGem = 10;
    // Two texts hold no number and two hold a number that is not above zero. Together with the
    // null below they must leave the total at 10 and show no message; 25 then makes it 35.
    for (const char* bad : {"abc", "-5", "", "0"}) layer->onReceivedRewardWatchVideo(bad);
    layer->onReceivedRewardWatchVideo(nullptr);
    EXPECT_EQ(GlobalConstant::totalGem, 10);
    EXPECT_EQ(layer->getChildByTag(GameBaseLayer::TAG_POPUP_MESSAGE), nullptr);
    layer->onReceivedRewardWatchVideo("25");
    EXPECT_EQ(GlobalConstant::totalGem, 35);
    EXPECT_NE(layer->getChildByTag(GameBaseLayer::TAG_POPUP_MESSAGE), nullptr);
}

TEST_F(PopUpSlot, GameSettingsAndPushTextsFromTheHost) {
    RecordingLayer* layer = RecordingLayer::create("layer");
    director().runWithScene(sceneWith(layer));
    runFrames(1);
    CommonFunction::SendBroadCastGameEvent(5, R"({"interstitialAdCounter":3})");
    ASSERT_NE(GameBaseLayer::gameSettings, nullptr);
    EXPECT_EQ(GameBaseLayer::gameSettings->getInterstitialAdCounter(), 3);
    // Unreadable settings must leave the earlier ones in place, so the counter still reads 3.
    CommonFunction::SendBroadCastGameEvent(5, "not json");
    EXPECT_EQ(GameBaseLayer::gameSettings->getInterstitialAdCounter(), 3);

    // The banner is found by counting children: one more while it shows, and the old count when it
    // has gone.
    const size_t before = layer->getChildrenCount();
    CommonFunction::SendBroadCastGameEvent(200, R"({"title":"T","body":"Come back"})");
    EXPECT_EQ(layer->getChildrenCount(), before + 1);
    // Fade in, hold and fade out take 4.6 s, about 276 frames at 60 a second. The 3 extra frames
    // cover the cast's truncation and the removal.
    runFrames(static_cast<int>((0.3f + 4.0f + 0.3f) * 60) + 3);
    EXPECT_EQ(layer->getChildrenCount(), before);  // the banner removed itself

    CommonFunction::updateDeviceInfo(R"({"UID":"u-9"})");
    ASSERT_NE(GameBaseLayer::deviceInfo, nullptr);
    // As with the settings, a broken text must not wipe the device id that was read before.
    CommonFunction::updateDeviceInfo("{broken");
    EXPECT_EQ(GameBaseLayer::deviceInfo->getDeviceId(), "u-9");
}

}  // namespace
