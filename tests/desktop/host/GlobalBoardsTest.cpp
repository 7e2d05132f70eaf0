/*
 * Runs the host's leaderboard overlay and sign-in dialog against the in-memory service. The
 * fixture fills both boards before a test starts the host; the board tests then open the overlay
 * through NativeHelper, run frames so that the answers arrive, and compare the strings on its
 * labels. Each test also takes a picture of the running scene, which must succeed but whose
 * content is not compared.
 */
#include <algorithm>

#include "FakeService.h"
#include "HostTestSupport.h"
#include "desktop/host/LeaderboardOverlay.h"
#include "desktop/host/SignInDialog.h"
#include "engine/event/TextInput.h"
#include "engine/label/Label.h"
#include "game/app/AppGeometry.h"
#include "tests/game/GameTestSupport.h"

namespace desktop::testing {
namespace {

// Walks depth first, a node's own text before its children's; nodes that are not labels add
// nothing but are still searched.
void collectTexts(engine::Node* node, std::vector<std::string>& out) {
    if (auto* label = dynamic_cast<engine::Label*>(node)) out.push_back(label->getString());
    for (engine::Node* child : node->getChildren()) collectTexts(child, out);
}

Json::Value entry(int rank, const std::string& name, double score, int skill) {
    Json::Value e;
    e["rank"] = rank;
    e["name"] = name;
    e["score"] = score;
    e["skill"] = skill;
    e["replay"] = rank * 7;
    return e;
}

class GlobalBoards : public HostTest {
protected:
    void SetUp() override {
        HostTest::SetUp();
        // Headless, and before any screen is made: the art and the fonts come from the search
        // paths it sets.
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        // The final 0 leaves a value that is already set alone, so a driver chosen from outside
        // wins.
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        opened = screen.open();
        for (int board : {0, 1}) {
            state->boards[board]["board"] = board;
            state->boards[board]["entries"] = Json::Value(Json::arrayValue);
            state->boards[board]["player"] = Json::Value();
        }
        const char* names[] = {"Alice", "Bob",   "Carol", "Dave", "Eve",    "Frank",
                               "Grace", "Heidi", "Ivan",  "Judy", "Mallory"};
        // One entry more than the overlay asks for. On board 0 the skills run 1, 2, 3, 1 and so
        // on: Judy, at i = 9, has 1 + 9 % 3 = 1, shown as Easy.
        for (int i = 0; i < 11; ++i) {
            state->boards[0]["entries"].append(entry(i + 1, names[i], 98765 - i * 4321, 1 + i % 3));
            // The names run backwards and the numbers rise, so rank 1 has the smallest: Mallory
            // leads with 41250, shown as 0:41.250, and skill 3 - 0 = 3, shown as Hard.
            state->boards[1]["entries"].append(entry(i + 1, names[10 - i], 41250 + i * 1500, 3 - i % 3));
        }
        // Board 1 keeps its null player, which the overlay words as having no ranked game yet.
        state->boards[0]["player"]["rank"] = 42;
        state->boards[0]["player"]["best"] = 12000;
        state->boards[0]["player"]["name"] = "Egg Head";
        state->boards[0]["total"] = 11;
        state->boards[1]["total"] = 11;
    }
    // Gives an empty list when no overlay is open, so a check that a text is absent needs one
    // beside it that another text is present.
    std::vector<std::string> overlayTexts() const {
        std::vector<std::string> texts;
        if (engine::Node* overlay = scene->getChildByName(LeaderboardOverlay::kName))
            collectTexts(overlay, texts);
        return texts;
    }
    static bool has(const std::vector<std::string>& texts, const std::string& text) {
        return std::find(texts.begin(), texts.end(), text) != texts.end();
    }
    // The running scene on a real headless screen, kept for review in the test output folder.
    std::string shoot(const std::string& name) {
        // Without a screen the empty name makes the caller's check fail.
        if (!opened) return "";
        runFrames(1);
        return screen.shoot(name);
    }

    std::shared_ptr<FakeServiceState> state = std::make_shared<FakeServiceState>();
    game::testing::HeadlessScreen screen;
    bool opened = false;
};

TEST_F(GlobalBoards, BothBoardsTopTenWithSkillsAndThePlayersRank) {
    startHost(std::make_unique<FakeService>(state));
    NativeHelper::submitScore(0, 500);
    NativeHelper::showLeaderBoard(0);
    // The device's records at once, until the service answers.
    EXPECT_TRUE(has(overlayTexts(), "Asking for the global boards..."));
    runFrames(2);
    const std::vector<std::string> texts = overlayTexts();
    ASSERT_EQ(state->callsTo("/leaderboard"), 2u);
    EXPECT_EQ(
        state->calls.back().fields,
        (std::map<std::string, std::string>{{"board", "1"}, {"limit", "10"}, {"device", host->deviceId()}}));
    EXPECT_FALSE(has(texts, "Asking for the global boards..."));
    EXPECT_TRUE(has(texts, "1.  Alice (Easy)"));
    EXPECT_TRUE(has(texts, "98,765"));
    EXPECT_TRUE(has(texts, "10.  Judy (Easy)"));
    EXPECT_FALSE(has(texts, "11.  Mallory (Normal)"));  // the top 10 only
    EXPECT_TRUE(has(texts, "You: #42, best 12,000"));
    EXPECT_TRUE(has(texts, "1.  Mallory (Hard)"));
    EXPECT_TRUE(has(texts, "0:41.250"));
    EXPECT_TRUE(has(texts, "You have no ranked game yet"));
    EXPECT_FALSE(shoot("global-boards.png").empty());
}

TEST_F(GlobalBoards, AFailingServiceShowsTheDevicesRecordsAndSaysSo) {
    // One failing board is enough: board 0 still has its entries, yet Alice must not appear.
    state->boards[1] = Json::Value();  // answers 500
    startHost(std::make_unique<FakeService>(state));
    NativeHelper::submitScore(0, 4321);
    NativeHelper::showLeaderBoard(0);
    runFrames(2);
    std::vector<std::string> texts = overlayTexts();
    EXPECT_TRUE(has(texts, "Offline: the records of this device"));
    EXPECT_TRUE(has(texts, "Your best: 4,321"));
    EXPECT_FALSE(has(texts, "1.  Alice (Easy)"));
    EXPECT_FALSE(shoot("offline-boards.png").empty());

    // Closed before the answers came: they do not open it again.
    state->boards[1] = state->boards[0];
    // Both boards can answer now, so a missing overlay at the end cannot be put down to a failed
    // request.
    NativeHelper::showLeaderBoard(0);
    scene->getChildByName(LeaderboardOverlay::kName)->removeFromParent();
    runFrames(2);
    EXPECT_EQ(scene->getChildByName(LeaderboardOverlay::kName), nullptr);
}

TEST_F(GlobalBoards, TheSignInDialogAsDrawn) {
    startHost(std::make_unique<FakeService>(state));
    // No player is registered with the service, so the name typed below cannot be refused as
    // taken.
    NativeHelper::logInToGamePlayServices();
    engine::TextInput::shared().typeText("Eg");
    engine::TextInput::shared().pressKey(engine::TextInput::EditKey::ENTER);
    runFrames(2);
    EXPECT_FALSE(shoot("sign-in.png").empty());
}

}  // namespace
}  // namespace desktop::testing
