#include <json/value.h>

#include <optional>

#include "MenuTestSupport.h"
#include "engine/label/Label.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"
#include "game/modes/classic/EndlessScene.h"
#include "game/scenes/menu/ChooseGameModeLayer.h"
#include "game/scenes/menu/MenuScene.h"

namespace {

using game::testing::MenuTest;

// A scene layer that notes its own end, to stand for the paused game and the pause screen.
class StandInLayer : public GameBaseLayer {
public:
    // The layer keeps the address of `ended`, so the list has to live longer than the scene made
    // here.
    static engine::Scene* createScene(const std::string& name, std::vector<std::string>& ended) {
        auto* layer = engine::createAutoreleased<StandInLayer>();
        layer->setName(name);
        layer->_ended = &ended;
        engine::Scene* scene = engine::Scene::create();
        scene->addChild(layer);
        return scene;
    }
    // Runs when the last reference to the layer goes, so an entry in the list proves the scene was
    // released and not merely covered.
    ~StandInLayer() override {
        if (_ended) _ended->push_back(getName());
    }
    std::string getDescription() const override { return "StandInLayer"; }

private:
    std::vector<std::string>* _ended = nullptr;
};

class ChooseGameModeLayerTest : public MenuTest {
protected:
    // The menu with the choice opened for `mode` over it.
    ChooseGameModeLayer* openChoice(GAME_MODE mode) {
        show(MenuScene::createScene(false, MODE_ENDLESS));
        menu = runningLayer<MenuScene>();
        ChooseGameModeLayer* choice = ChooseGameModeLayer::create(mode);
        // The panel is added directly instead of through a menu button, so a test can also open it
        // for a mode such as MODE_PUZZLE.
        menu->addChild(choice, MenuScene::Z_CHOOSE_GAME_MODE);
        runFrames(1);
        // Sounds made while opening are dropped; what a test reads afterwards comes from its own
        // taps.
        engine::AudioEngine::shared().clearPlayedEffects();
        return choice;
    }
    // Look a row up again after each touch: a reload may put another cell at the same index.
    static engine::ui::TableViewCell* row(ChooseGameModeLayer* choice, int idx) {
        return choice->getTableView()->cellAtIndex(idx);
    }
    template <class T>
    static T* rowChild(ChooseGameModeLayer* choice, int idx, int tag) {
        // The result is null when the row has no cell, the tag is absent or the child is of
        // another type, so callers can check one pointer for all three.
        engine::ui::TableViewCell* cell = row(choice, idx);
        return cell ? dynamic_cast<T*>(cell->getChildByTag(tag)) : nullptr;
    }
    static std::vector<bool> highlights(ChooseGameModeLayer* choice) {
        std::vector<bool> shown;
        for (int idx = 0; idx < ChooseGameModeLayer::ROW_COUNT; ++idx) {
            auto* highlight = rowChild<engine::Sprite>(choice, idx, ChooseGameModeLayer::TAG_ROW_HIGHLIGHT);
            // A missing highlight counts as not shown, so the list has one entry per row in every
            // case.
            shown.push_back(highlight && highlight->isVisible());
        }
        return shown;
    }
    // Every row shows its own picture, name and description.
    static void expectOwnRows(ChooseGameModeLayer* choice) {
        // The three arrays are indexed by row and must keep as many entries as ROW_COUNT.
        const char* pictures[] = {"mode_easy.png", "mode_normal.png", "mode_hard.png"};
        const char* names[] = {"EASY", "NORMAL", "HARD"};
        const char* descriptions[] = {"Start here with the basic difficulty setting for the game",
                                      "When you know what you're doing, try this!It's tougher, but you'll score more "
                                      "points!",
                                      "Only for hardcore Shooter! Extremely difficult, but you'll rack up the most "
                                      "points...If you surive"};
        for (int idx = 0; idx < ChooseGameModeLayer::ROW_COUNT; ++idx) {
            SCOPED_TRACE(idx);
            auto* picture = rowChild<engine::Sprite>(choice, idx, ChooseGameModeLayer::TAG_ROW_PICTURE);
            auto* name = rowChild<engine::Label>(choice, idx, ChooseGameModeLayer::TAG_ROW_NAME);
            auto* description = rowChild<engine::Label>(choice, idx, ChooseGameModeLayer::TAG_ROW_DESCRIPTION);
            // A failed assertion leaves this function only; the calling test carries on.
            ASSERT_TRUE(picture && name && description);
            EXPECT_EQ(picture->getPictureName(), pictures[idx]);
            EXPECT_EQ(name->getString(), names[idx]);
            EXPECT_EQ(description->getString(), descriptions[idx]);
        }
    }
    // The running play scene's skill, if a Classic scene runs.
    static std::optional<int> classicSkill() {
        // The skill is read from the play state the scene dumps. With another layer running the
        // result is empty, and an empty optional never equals a number, so the comparison in the
        // test fails instead of crashing.
        EndlessScene* game = runningLayer<EndlessScene>();
        if (!game) return std::nullopt;
        Json::Value play;
        game->dumpPlayState(play);
        return play["skill"].asInt();
    }

    // Not owned: it points into the running scene and is good only until that scene is replaced.
    MenuScene* menu = nullptr;
};

TEST_F(ChooseGameModeLayerTest, OpensOnEasyWithEveryRowShowingItsOwnTexts) {
    for (GAME_MODE mode : {MODE_ENDLESS, MODE_TIME_TRIAL}) {
        ChooseGameModeLayer* choice = openChoice(mode);
        EXPECT_EQ(choice->getSelectedRow(), 0);
        EXPECT_EQ(highlights(choice), (std::vector<bool>{true, false, false}));
        expectOwnRows(choice);
        EXPECT_EQ(choice->getPlayGameButton()->getTitleText(), "PLAY GAME");
        EXPECT_EQ(choice->getMenuButton()->getTitleText(), "MENU");
        const engine::Rect play = choice->getPlayGameButton()->getBoundingBox();
        const engine::Rect back = choice->getMenuButton()->getBoundingBox();
        // The play button stands above the menu button, so its lower edge minus the other's upper
        // edge is the gap: 6 + 6 = 12.
        EXPECT_NEAR(play.getMinY() - back.getMaxY(), 12, 1e-3) << "6 units either side of the same line";
    }
}

TEST_F(ChooseGameModeLayerTest, TouchingARowMovesTheHighlightAndReusedRowsKeepTheirOwnTexts) {
    ChooseGameModeLayer* choice = openChoice(MODE_ENDLESS);
    const size_t cellsBefore = choice->getTableView()->getVisibleCells().size();
    tap(rowChild<engine::Label>(choice, 1, ChooseGameModeLayer::TAG_ROW_NAME));
    EXPECT_EQ(choice->getSelectedRow(), 1);
    EXPECT_EQ(highlights(choice), (std::vector<bool>{false, true, false}));
    EXPECT_EQ(playedSounds(), std::vector<std::string>{"Inchypop.mp3"});
    // The reload took its rows from the queue of free cells.
    EXPECT_EQ(choice->getTableView()->getVisibleCells().size(), cellsBefore);
    expectOwnRows(choice);

    // The selected row again: the click, nothing else.
    engine::ui::TableViewCell* selected = row(choice, 1);
    tap(rowChild<engine::Label>(choice, 1, ChooseGameModeLayer::TAG_ROW_NAME));
    EXPECT_EQ(playedSounds(), (std::vector<std::string>{"Inchypop.mp3", "Inchypop.mp3"}));
    EXPECT_EQ(choice->getSelectedRow(), 1);
    EXPECT_EQ(row(choice, 1), selected) << "no reload";
    EXPECT_EQ(highlights(choice), (std::vector<bool>{false, true, false}));
}

TEST_F(ChooseGameModeLayerTest, PlayGameStartsTheModeAtTheChosenLevel) {
    struct Case {
        const char* name;
        GAME_MODE mode;
        int row;  // < 0: not touched
        bool timeTrialSlot;
        std::string runningLayer;  // after the fade
        int skill;                 // of the scene made
    };
    // The last two cases must leave the menu running: time trial when no scene maker is
    // registered, and puzzle even though the time trial maker is there.
    const std::vector<Case> cases = {
        {"classic at once", MODE_ENDLESS, -1, false, "EndlessScene", SKILL_EASY},
        {"classic hard", MODE_ENDLESS, 2, false, "EndlessScene", SKILL_HARD},
        {"time trial normal", MODE_TIME_TRIAL, 1, true, "StandInLayer", SKILL_NORMAL},
        {"time trial without its scene", MODE_TIME_TRIAL, 1, false, "MenuScene", 0},
        {"puzzle", MODE_PUZZLE, 0, true, "MenuScene", 0},
    };
    std::vector<std::string> ended;  // outlives every stand-in
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int timeTrialSkill = 0;
        SceneDirectory::createTimeTrialScene = nullptr;
        if (c.timeTrialSlot) {
            // The maker captures this pass's `timeTrialSkill` by reference, so it must be taken
            // out of the directory before the pass ends. A value still at 0 shows that it was not
            // called.
            SceneDirectory::createTimeTrialScene = [&](GameSkills skill) {
                timeTrialSkill = skill;
                return StandInLayer::createScene("time trial", ended);
            };
        }
        ChooseGameModeLayer* choice = openChoice(c.mode);
        if (c.row >= 0) tap(rowChild<engine::Label>(choice, c.row, ChooseGameModeLayer::TAG_ROW_NAME));
        // Choosing a row clicks too; clearing here leaves the play button's click as the only
        // sound counted.
        engine::AudioEngine::shared().clearPlayedEffects();
        tap(choice->getPlayGameButton());
        EXPECT_EQ(playedSounds(), std::vector<std::string>{"Inchypop.mp3"});
        runFrames(61);
        EXPECT_EQ(runningLayerName(), c.runningLayer);
        if (c.runningLayer == "EndlessScene") {
            EXPECT_EQ(classicSkill(), c.skill);
        }
        if (c.runningLayer == "StandInLayer") {
            EXPECT_EQ(timeTrialSkill, c.skill);
        }
        if (c.runningLayer == "MenuScene") {
            EXPECT_EQ(choice->getParent(), menu) << "the choice stays open";
            EXPECT_EQ(timeTrialSkill, 0);
        }
        SceneDirectory::createTimeTrialScene = nullptr;
    }
}

TEST_F(ChooseGameModeLayerTest, TapsDuringTheFadeDoNothing) {
    ChooseGameModeLayer* choice = openChoice(MODE_ENDLESS);
    engine::HostBridge::shared().clearRecordedCalls();
    // Both positions are read before the first tap, so the later taps need nothing from the panel
    // once the fade is running.
    const engine::Vec2 play = choice->getPlayGameButton()->getPosition();
    const engine::Vec2 back = choice->getMenuButton()->getPosition();
    tapAt(play);
    ASSERT_TRUE(director().isInTransition());
    tapAt(play);
    tapAt(back);
    runFrames(60);
    EXPECT_EQ(runningLayerName(), "EndlessScene");
    // One Classic scene was made: it reports its start once.
    size_t starts = 0;
    // The event name carries mode and level; it is Easy because no row was touched. Each match
    // adds 1, so a second scene made by the second tap would give 2.
    for (const auto& args : callsOf("logFirebaseAnalyticsEvent"))
        starts += std::get<std::string>(args[0]) == "play_Endless_Easy";
    EXPECT_EQ(starts, 1u);
}

TEST_F(ChooseGameModeLayerTest, AGameStartedFromAMenuOverAPausedGameEndsThePausedGameAndThePauseScreen) {
    std::vector<std::string> ended;
    show(StandInLayer::createScene("paused game", ended));
    director().pushScene(StandInLayer::createScene("pause screen", ended));
    runFrames(1);
    // The stack is now paused game, pause screen, menu, from bottom to top.
    director().pushScene(MenuScene::createScene(true, MODE_ENDLESS));
    runFrames(1);
    ASSERT_EQ(director().getSceneStack().size(), 3u);
    menu = runningLayer<MenuScene>();
    tap(menu->getClassicButton());
    ChooseGameModeLayer* choice = nullptr;
    // The menu button makes the panel itself and gives no pointer back, so it is searched for
    // among the menu's children.
    for (engine::Node* child : menu->getChildren())
        if (auto* layer = dynamic_cast<ChooseGameModeLayer*>(child)) choice = layer;
    ASSERT_NE(choice, nullptr);

    tap(choice->getPlayGameButton());
    runFrames(61);
    EXPECT_EQ(director().getSceneStack().size(), 1u);
    EXPECT_EQ(runningLayerName(), "EndlessScene");
    // Both covered scenes are released, the upper one first, and only the new game stays on the
    // stack.
    EXPECT_EQ(ended, (std::vector<std::string>{"pause screen", "paused game"}));
}

TEST_F(ChooseGameModeLayerTest, MenuClosesTheChoiceAndTheMenuHearsTouchesAgain) {
    ChooseGameModeLayer* choice = openChoice(MODE_ENDLESS);
    // Closing removes the panel from the menu, which may drop its last reference; this extra one
    // keeps it alive for the parent check and is given back below.
    choice->retain();
    tap(choice->getMenuButton());
    EXPECT_EQ(choice->getParent(), nullptr);
    EXPECT_EQ(playedSounds(), std::vector<std::string>{"Inchypop.mp3"});
    choice->release();

    engine::HostBridge::shared().clearRecordedCalls();
    // The leaderboard button is out of reach while the panel is open, so a host call here shows
    // that touches get through to the menu again.
    tap(menu->getLeaderboardButton());
    EXPECT_EQ(callsOf("showLeaderBoard").size(), 1u);
}

}  // namespace
