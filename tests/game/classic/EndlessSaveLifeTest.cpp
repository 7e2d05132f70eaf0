/*
 * Checks the offer to go on after a lost game and every way it can be answered: with gems, with a
 * rewarded video, or not at all. Game over stops play and the offer opens two seconds later; a
 * paid or rewarded answer arms the play callbacks again, and any other outcome arms the pair that
 * shows the game-over message and opens the result scene. The tests press the dialog's buttons by
 * calling its touch handler, and act as the video host by calling the scene's reward, close and
 * failure handlers themselves.
 */
#include "ClassicTestSupport.h"
#include "engine/label/Label.h"
#include "game/popups/AskShowAnswerLayer.h"

namespace {

using game::testing::ClassicSceneTest;

// Adds the steps shared by the save-life tests: ending the game, finding the dialog, and telling
// resumed play from a game that is on its way to the result.
class SaveLifeTest : public ClassicSceneTest {
protected:
    // Ends the game and lets the offer open 2 s later.
    AskShowAnswerLayer* endAndOffer() {
        probe->gameOver();
        runFrames(2 * 60 + 2);
        return dialog();
    }
    // The dialog is found by its type among the scene's children. Null means that none is open,
    // which the tests also use to check that an answer closed it.
    AskShowAnswerLayer* dialog() const {
        for (engine::Node* child : scene->getChildren())
            if (auto* d = dynamic_cast<AskShowAnswerLayer*>(child)) return d;
        return nullptr;
    }
    // True only when both callbacks are armed, so false does not mean that neither is.
    bool ending() const { return probe->scheduled("showGameOverMsg") && probe->scheduled("moveToEndlessResultScene"); }
    // Going on must restore everything that game over took down: the timed callbacks, touch input,
    // the pause button, and the three launcher eggs, whose list was emptied.
    void expectPlayResumed() {
        EXPECT_FALSE(probe->isGameOver());
        EXPECT_TRUE(probe->flightArmed());
        EXPECT_TRUE(probe->scheduled("ballsMovingDownChecker"));
        EXPECT_TRUE(probe->scheduled("birdFly"));
        EXPECT_TRUE(probe->scheduled("gameTimeCounter"));
        EXPECT_TRUE(probe->scheduled("shakeEggs"));
        EXPECT_TRUE(scene->isTouchEnabled());
        EXPECT_TRUE(scene->getChildByTag(PlayFieldLayer::TAG_PAUSE_BUTTON)->isVisible());
        EXPECT_EQ(probe->bulletEggs().size(), 3u);
        EXPECT_FALSE(ending());
        expectInvariants();
    }
};

TEST_F(SaveLifeTest, GemsBuyALifeAtADoublingPriceAndTheFourthOfferHasNoVideo) {
    // Enough for all five prices: 10 + 20 + 40 + 80 + 160 = 310, which leaves 690.
    GlobalConstant::totalGem = 1000;
    // Set to values a new game would not have, so a resume that resets any of them is caught in
    // the loop below.
    probe->score() = 1760;
    probe->playTime() = 42.5f;
    probe->bestCombo() = 5;
    probe->babiesHatched() = 2;
    probe->whirleysWhacked() = 1;
    probe->colorCount() = 6;
    int expectedGems = 1000;
    const int prices[] = {10, 20, 40, 80, 160};
    for (int offer = 0; offer < 5; ++offer) {
        SCOPED_TRACE(offer);
        AskShowAnswerLayer* d = endAndOffer();
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->getGemCost(), prices[offer]);
        // The first three offers have a video button, and from the fourth on gems are the only way
        // to continue.
        EXPECT_EQ(d->getFreeVideoButton() != nullptr, offer < 3);
        d->touchButtonEvent(d->getGemButton(), engine::ui::Widget::TouchEventType::ENDED);
        expectedGems -= prices[offer];
        EXPECT_EQ(GlobalConstant::totalGem, expectedGems);
        EXPECT_EQ(probe->gemLabel()->getString(), std::to_string(expectedGems));
        EXPECT_EQ(dialog(), nullptr);
        expectPlayResumed();
        // The game's totals and the colours in play go on.
        EXPECT_EQ(probe->score(), 1760);
        // At least and not equal, because the clock runs again between the rounds.
        EXPECT_GE(probe->playTime(), 42.5f);
        EXPECT_EQ(probe->bestCombo(), 5);
        EXPECT_EQ(probe->babiesHatched(), 2);
        EXPECT_EQ(probe->whirleysWhacked(), 1);
        EXPECT_EQ(probe->colorCount(), 6);
        runFrames(2);
    }
    EXPECT_EQ(probe->saveLifeOffers(), 5);
    const auto events = analyticsEvents();
    EXPECT_NE(std::find(events.begin(), events.end(), "saveLifeGem_Endless_4"), events.end());
}

TEST_F(SaveLifeTest, TooFewGemsEndsTheGameLikeATimeOut) {
    // One gem short of the first price. The button is disabled, so the handler is called directly
    // to show that it checks the balance itself: nothing is deducted and the game ends.
    GlobalConstant::totalGem = 9;
    AskShowAnswerLayer* d = endAndOffer();
    ASSERT_NE(d, nullptr);
    EXPECT_FALSE(d->getGemButton()->isEnabled());
    scene->onSelectedUsingGem(10);
    EXPECT_EQ(GlobalConstant::totalGem, 9);
    EXPECT_TRUE(probe->isGameOver());
    EXPECT_TRUE(ending());
}

TEST_F(SaveLifeTest, AWatchedVideoSavesTheLifeOnlyAfterItCloses) {
    AskShowAnswerLayer* d = endAndOffer();
    ASSERT_NE(d, nullptr);
    const int gems = GlobalConstant::totalGem;
    d->touchButtonEvent(d->getFreeVideoButton(), engine::ui::Widget::TouchEventType::ENDED);
    const auto methods = hostMethods();
    EXPECT_NE(std::find(methods.begin(), methods.end(), "showRewardedVideo"), methods.end());
    // The reward arrives as text and is only stored. The game stays over until the close event,
    // which uses the stored value and sets it back to 0.
    scene->onReceivedRewardWatchVideo("5");
    EXPECT_EQ(probe->videoReward(), 5);
    EXPECT_TRUE(probe->isGameOver());
    scene->onCloseRewardWatchVideo();
    EXPECT_EQ(probe->videoReward(), 0);
    EXPECT_EQ(GlobalConstant::totalGem, gems);  // the reward is not credited here
    expectPlayResumed();
}

TEST_F(SaveLifeTest, AVideoThatGivesNothingEndsTheGame) {
    struct Case {
        const char* reward;  // null: no reward event
        bool fails;
    };
    // The cases are a reward of zero, text that is not a number, a video closed without a reward,
    // and a video that could not be shown.
    const Case cases[] = {{"0", false}, {"abc", false}, {nullptr, false}, {nullptr, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reward ? c.reward : (c.fails ? "fails" : "closed"));
        // Each case needs a game that is still running, since the one before it has ended, so a
        // new scene replaces the old one.
        open(SKILL_NORMAL);
        AskShowAnswerLayer* d = endAndOffer();
        ASSERT_NE(d, nullptr);
        d->touchButtonEvent(d->getFreeVideoButton(), engine::ui::Widget::TouchEventType::ENDED);
        if (c.reward) scene->onReceivedRewardWatchVideo(c.reward);
        if (c.fails)
            scene->onFailToShowWatchVideo();
        else
            scene->onCloseRewardWatchVideo();
        EXPECT_TRUE(probe->isGameOver());
        EXPECT_TRUE(ending());
    }
}

TEST_F(SaveLifeTest, VideoEventsOutsideTheOfferChangeNothing) {
    // With no offer open the reward must be dropped. If it were stored, it could count towards a
    // later offer whose video gave nothing.
    scene->onReceivedRewardWatchVideo("5");
    scene->onCloseRewardWatchVideo();
    scene->onFailToShowWatchVideo();
    EXPECT_FALSE(probe->isGameOver());
    EXPECT_EQ(probe->videoReward(), 0);
    EXPECT_FALSE(ending());
}

TEST_F(SaveLifeTest, AnUnansweredOfferShowsGameOverThenTheResult) {
    int results = 0;
    int seconds = -1;
    SceneDirectory::createClassicResultScene = [&](GameSkills, int s, int, int, int, long) {
        ++results;
        seconds = s;
        return engine::Scene::create();
    };
    runFrames(60 * 3);  // three seconds of play on the clock
    endAndOffer();
    // The offer waits five seconds for an answer, with two frames of slack. Its timeout arms the
    // same pair of callbacks as a refused payment.
    runFrames(5 * 60 + 2);
    EXPECT_EQ(dialog(), nullptr);
    EXPECT_TRUE(ending());
    runFrames(40);
    ASSERT_NE(scene->getChildByTag(EndlessScene::TAG_GAME_OVER), nullptr);
    // By the time the message shows, the grid's batch has lost all its eggs.
    EXPECT_EQ(probe->eggBatch()->getChildrenCount(), 0u);
    runFrames(3 * 60 + 10);
    EXPECT_EQ(results, 1);
    EXPECT_EQ(seconds, 2);  // the clock starts with the entry and stops at game over: 2.9… s
    const auto events = analyticsEvents();
    // The event name ends in the number of the offer, here the first.
    EXPECT_NE(std::find(events.begin(), events.end(), "saveLifeTimeOut_Endless_1"), events.end());
}

}  // namespace
