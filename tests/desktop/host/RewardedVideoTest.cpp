/*
 * Checks the simulated rewarded video. A request through the bridge puts a sponsor card on the
 * scene, and when its time is up the game hears of the reward first and of the close second. A
 * request that cannot be met gives a failure event, and a card that is lost early gives the close
 * alone. The fixture sets the card to one second, so 90 frames see it through.
 */
#include "HostTestSupport.h"
#include "desktop/host/SponsorCard.h"

namespace desktop::testing {
namespace {

using Events = std::vector<HeardEvent>;

bool cardShown(engine::Scene* scene) {
    return scene->getChildByName(SponsorCard::kName) != nullptr;
}

TEST_F(HostTest, ASimulatedVideoPaysAfterTheCardThenCloses) {
    config.rewardAmount = 25;
    startHost();
    NativeHelper::showRewardedVideo();
    runFrames(30);  // half of the card's second
    EXPECT_TRUE(cardShown(scene));
    EXPECT_TRUE(heard.empty());

    // Together with the first 30 this makes 70 frames, past the 60 that the card lasts.
    runFrames(40);
    EXPECT_FALSE(cardShown(scene));
    EXPECT_EQ(heard, (Events{{RECEIVED_REWARD_WATCH_VIDEO, "25"}, {CLOSE_REWARD_WATCH_VIDEO, std::nullopt}}));
}

TEST_F(HostTest, ASecondVideoWhileTheCardIsUpFailsInsteadOfPayingTwice) {
    startHost();
    NativeHelper::showRewardedVideo();
    runFrames(1);
    NativeHelper::showRewardedVideo();
    runFrames(90);
    // The refusal comes first because the running card has most of its second left. It is not
    // disturbed and pays once, with the default reward of 5.
    EXPECT_EQ(heard, (Events{{FAIL_TO_SHOW_WATCH_VIDEO, std::nullopt},
                             {RECEIVED_REWARD_WATCH_VIDEO, "5"},
                             {CLOSE_REWARD_WATCH_VIDEO, std::nullopt}}));
    // Once it has closed, the next video plays again.
    heard.clear();
    NativeHelper::showRewardedVideo();
    runFrames(90);
    EXPECT_EQ(heard.size(), 2u);
}

TEST_F(HostTest, AnUnavailableVideoFailsToShow) {
    config.rewardedVideo = RewardedVideoMode::UNAVAILABLE;
    startHost();
    NativeHelper::showRewardedVideo();
    // The refusal is delivered at the next frame, not inside the call.
    EXPECT_TRUE(heard.empty());
    runFrames(1);
    EXPECT_EQ(heard, (Events{{FAIL_TO_SHOW_WATCH_VIDEO, std::nullopt}}));
    EXPECT_FALSE(cardShown(scene));
}

TEST_F(HostTest, ACardTakenAwayByASceneChangeClosesWithoutReward) {
    startHost();
    NativeHelper::showRewardedVideo();
    runFrames(10);
    // The card leaves with its scene after 10 of its 60 frames. The 120 frames that follow would
    // bring out a reward that was merely late.
    director().replaceScene(engine::Scene::create());
    runFrames(120);
    EXPECT_EQ(heard, (Events{{CLOSE_REWARD_WATCH_VIDEO, std::nullopt}}));
}

TEST_F(HostTest, AZeroRewardIsRaisedToOneSoTheVideoStillCounts) {
    // Set before startHost, since the host is built from config there.
    config.rewardAmount = 0;
    startHost();
    NativeHelper::showRewardedVideo();
    runFrames(90);
    ASSERT_FALSE(heard.empty());
    EXPECT_EQ(heard[0], (HeardEvent{RECEIVED_REWARD_WATCH_VIDEO, "1"}));
}

TEST_F(HostTest, TheCardTakesTheTouchesOfTheGameUnderIt) {
    startHost();
    int gameTouches = 0;
    auto* listener = engine::EventListenerTouchOneByOne::create();
    // Counts the touch and claims it by returning true.
    listener->onTouchBegan = [&](engine::Touch*, engine::Event*) { return ++gameTouches, true; };
    auto* gameLayer = engine::Layer::create();
    scene->addChild(gameLayer);
    director().getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, gameLayer);

    NativeHelper::showRewardedVideo();
    runFrames(1);
    tapScreen();
    EXPECT_EQ(gameTouches, 0);
    runFrames(90);
    // The same tap gets through once the card is gone, which shows that the listener worked and
    // that the zero above was the card's doing.
    tapScreen();
    EXPECT_EQ(gameTouches, 1);
}

}  // namespace
}  // namespace desktop::testing
