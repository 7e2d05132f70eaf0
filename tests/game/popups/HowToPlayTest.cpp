// The first-game guide: when it shows, that the play field stands still beneath it, how its cards
// turn and close, the mark kept in the settings store, and the guide again from the pause screen.

#include <json/value.h>

#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"
#include "game/modes/classic/EndlessScene.h"
#include "game/modes/timetrial/TimeTrialScene.h"
#include "game/popups/HowToPlayLayer.h"
#include "game/popups/HowToPlaySeen.h"
#include "game/scenes/settings/GameSettingScene.h"
#include "scenes/result/ScreenTestSupport.h"

namespace {

using game::testing::ScreenTest;

// What differs between the modes that have a guide; the tests loop over these rows, so both modes
// go through the same checks.
struct ModeCase {
    const char* name;
    GAME_MODE mode;
    // A plain function pointer, which lets play() start either mode in the same way.
    engine::Scene* (*createScene)(GameSkills);
    const char* lastPicture;  // the card that tells what ends this mode's game
};

const ModeCase MODES[] = {
    {"Classic", MODE_ENDLESS, EndlessScene::createScene, "guide_sink.png"},
    {"TimeTrial", MODE_TIME_TRIAL, TimeTrialScene::createScene, "guide_clock.png"},
};

class HowToPlay : public ScreenTest {
protected:
    // A new game of the mode as the only scene, one frame in.
    PlayFieldLayer* play(const ModeCase& mode) {
        engine::Scene* scene = mode.createScene(SKILL_NORMAL);
        // From the second game of a test on, a scene is already running and has to be replaced.
        if (director().getRunningScene()) {
            director().replaceScene(scene);
        } else {
            director().runWithScene(scene);
        }
        // One frame lets the new scene come up, and with it the guide if one is due.
        runFrames(1);
        return layerOf<PlayFieldLayer>(scene);
    }
    // Looks only at the scene's direct children, because the guide lies over the play field and
    // not inside it. Null means that no guide shows.
    static HowToPlayLayer* guideOn(engine::Scene* scene) {
        for (engine::Node* child : scene->getChildren())
            if (auto* guide = dynamic_cast<HowToPlayLayer*>(child)) return guide;
        return nullptr;
    }
    // Looked up afresh at every call: a closed guide has left the scene, and a pointer kept from
    // before may no longer be good.
    static HowToPlayLayer* runningGuide() { return guideOn(director().getRunningScene()); }
    // A snapshot of the play as JSON, so that two moments can be compared key by key.
    static Json::Value state(const PlayFieldLayer* field) {
        Json::Value play;
        field->dumpPlayState(play);
        return play;
    }
    // Taps the guide's panel until it is gone (at most `limit` taps).
    void tapThrough(int limit = 5) {
        // The limit is above the three cards, so a guide that fails to close ends the loop and is
        // caught by the caller's check.
        for (int i = 0; i < limit && runningGuide(); ++i) {
            tap(runningGuide()->getPanel());
            runFrames(1);
        }
    }
};

TEST_F(HowToPlay, ShownAtTheFirstGameOfEachModeOnlyAndRememberedWhenClosed) {
    // Each mode has its own key: closing the Classic guide must not keep the Time Trial guide from
    // showing in the next turn.
    for (const ModeCase& mode : MODES) {
        SCOPED_TRACE(mode.name);
        play(mode);
        HowToPlayLayer* guide = runningGuide();
        ASSERT_NE(guide, nullptr) << "the first game of the mode shows its guide";
        EXPECT_EQ(guide->getCardCount(), 3u);
        EXPECT_FALSE(storedSettings().getBoolForKey(HowToPlaySeen::keyFor(mode.mode)))
            << "nothing is stored while the guide shows";

        // Pressed on the first card: closing early counts as seen just as reading to the end does.
        tap(guide->getCloseButton());
        runFrames(1);
        EXPECT_EQ(runningGuide(), nullptr) << "the close button closes it at once";
        EXPECT_TRUE(storedSettings().getBoolForKey(HowToPlaySeen::keyFor(mode.mode)))
            << "written to disk when it closes";

        play(mode);
        EXPECT_EQ(runningGuide(), nullptr) << "the second game plays at once";
    }
}

TEST_F(HowToPlay, TheFieldStandsStillWhileTheGuideShowsAndStartsWhenItCloses) {
    for (const ModeCase& mode : MODES) {
        SCOPED_TRACE(mode.name);
        PlayFieldLayer* field = play(mode);
        ASSERT_NE(runningGuide(), nullptr);
        const Json::Value before = state(field);
        // A touch where the player would aim reaches the guide, not the field.
        const engine::Vec2 aim = field->convertToWorldSpace(field->getLaunchPoint() + engine::Vec2{40, 200});
        // Press and release at one point make a tap. On the field it would aim and fire; on the
        // guide it turns the first card.
        touch(engine::EventTouch::Phase::BEGAN, 1, aim);
        runFrames(1);
        touch(engine::EventTouch::Phase::ENDED, 1, aim);
        // Long enough for a running clock or a sinking grid to show up in the snapshot.
        runFrames(5 * 60);
        const Json::Value held = state(field);
        EXPECT_EQ(held["playTime"], before["playTime"]) << "the clock waits";
        EXPECT_EQ(held["gridY"], before["gridY"]) << "the grid neither sinks nor slides in";
        EXPECT_EQ(held["eggs"], before["eggs"]);
        EXPECT_FALSE(held["isFlying"].asBool()) << "no shot left the launcher";
        EXPECT_EQ(runningGuide()->getCardIndex(), 1u) << "the tap turned the card instead";

        // The guide is on its second card by now, so two more taps close it.
        tapThrough();
        ASSERT_EQ(runningGuide(), nullptr) << "the tap on the last card closes the guide";
        runFrames(2 * 60);
        const Json::Value playing = state(field);
        // 120 frames are about two seconds; 1.9 leaves room for the frames around the start.
        EXPECT_GT(playing["playTime"].asFloat(), 1.9f) << "the clock starts when the guide closes";
        // Compared for change only, since the modes need not move their grids alike.
        EXPECT_NE(playing["gridY"], held["gridY"]) << "the grid moves again";
    }
}

TEST_F(HowToPlay, EachTapTurnsACardWithItsPictureAndProgress) {
    for (const ModeCase& mode : MODES) {
        SCOPED_TRACE(mode.name);
        int closed = 0;
        engine::Scene* scene = engine::Scene::create();
        show(scene);
        // Shown directly over an empty scene, so neither a game nor a stored mark has a part in
        // it. The callback counts into a local of this turn, which is still there when the last
        // tap closes the guide.
        HowToPlayLayer* guide = HowToPlayLayer::showOver(scene, mode.mode, [&closed] { ++closed; });
        ASSERT_NE(guide, nullptr);
        EXPECT_EQ(guide->getChildByTag(HowToPlayLayer::TAG_CLOSE_BUTTON), guide->getCloseButton());
        const std::vector<std::string> pictures = {"guide_aim.png", "guide_match.png", mode.lastPicture};
        for (size_t card = 0; card < pictures.size(); ++card) {
            // Has to hold before the guide is read: a guide that closed a card too early would
            // leave the pointer below without an owner.
            ASSERT_EQ(guideOn(scene), guide);
            EXPECT_EQ(guide->getPicture()->getPictureName(), pictures[card]);
            EXPECT_EQ(guide->getProgress()->getString(), std::to_string(card + 1) + "/3");
            EXPECT_FALSE(guide->getTitle()->getString().empty());
            tap(guide->getPanel());
            runFrames(1);
        }
        // The third tap had no card left to turn to and closed the guide.
        EXPECT_EQ(guideOn(scene), nullptr);
        EXPECT_EQ(closed, 1) << "the one who showed it hears of the close once";
    }
}

TEST_F(HowToPlay, ThePauseScreenShowsThePausedModesGuideAndClosingComesBack) {
    engine::Scene* pause = GameSettingScene::createScene(MODE_TIME_TRIAL);
    show(pause);
    GameSettingScene* screen = layerOf<GameSettingScene>(pause);
    ASSERT_NE(screen->getHowToPlayButton(), nullptr);
    tap(screen->getHowToPlayButton());
    runFrames(1);
    HowToPlayLayer* guide = guideOn(pause);
    ASSERT_NE(guide, nullptr);
    // Two taps lead to the last card, the one whose picture differs between the modes. The tap on
    // the check box further down relies on this too: only on the last card does a tap close the
    // guide.
    tap(guide->getPanel());
    tap(guide->getPanel());
    runFrames(1);
    EXPECT_EQ(guide->getPicture()->getPictureName(), "guide_clock.png") << "the Time Trial cards";

    // While it shows, the pause screen's own buttons hear nothing.
    const bool soundOn = GlobalConstant::isSoundOn;
    // Aimed at the check box, but the guide lies above it and takes the tap.
    tap(screen->getSoundCheckBox());
    runFrames(1);
    EXPECT_EQ(GlobalConstant::isSoundOn, soundOn);
    ASSERT_EQ(guideOn(pause), nullptr) << "that tap closed the guide instead";

    // Closing uncovers the same pause scene; no new one was started.
    EXPECT_EQ(director().getRunningScene(), pause);
    tap(screen->getSoundCheckBox());
    runFrames(1);
    EXPECT_NE(GlobalConstant::isSoundOn, soundOn) << "the pause screen works again";
    EXPECT_FALSE(storedSettings().getBoolForKey(HowToPlaySeen::KEY_TIME_TRIAL))
        << "a guide asked for again changes no mark";
}

TEST_F(HowToPlay, AModeWithoutAGuideCountsAsSeenAndCountingAllSkipsBoth) {
    engine::SettingsStore store(storeFile());
    // No key means nothing to store, and the mode counts as seen, so no guide is ever due for it.
    EXPECT_EQ(HowToPlaySeen::keyFor(MODE_PUZZLE), nullptr);
    EXPECT_TRUE(HowToPlaySeen::wasSeen(store, MODE_PUZZLE));
    EXPECT_FALSE(HowToPlaySeen::wasSeen(store, MODE_ENDLESS));
    // Marks the shared store, not the local one opened above, before the first game of either mode
    // begins.
    HowToPlaySeen::countAllAsSeen(engine::SettingsStore::shared());
    for (const ModeCase& mode : MODES) {
        play(mode);
        EXPECT_EQ(runningGuide(), nullptr) << mode.name;
    }
}

}  // namespace
