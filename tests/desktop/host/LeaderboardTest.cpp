/*
 * Checks the score boards from the bridge call through the saved file to the screen. Most tests
 * submit scores and then open a second Leaderboard on the same file, so they judge what was saved
 * and not what the host holds in memory. Board 0 ranks the highest score first, board 1 the
 * shortest time in milliseconds. The overlay is examined through the label texts and boxes in its
 * node tree, and the shortening of values is tested on its own.
 */
#include <algorithm>
#include <cmath>
#include <fstream>

#include "HostTestSupport.h"
#include "desktop/host/Leaderboard.h"
#include "desktop/host/LeaderboardOverlay.h"
#include "desktop/host/LeaderboardText.h"
#include "engine/label/Label.h"

namespace desktop::testing {
namespace {

// The scores of one board in rank order. The limit of 100 must not be below kMaxEntries, or the
// test of a full board would see a list cut short here.
std::vector<double> scores(const Leaderboard& board, int index) {
    std::vector<double> result;
    for (const Leaderboard::Entry& entry : board.best(index, 100)) result.push_back(entry.score);
    return result;
}

// Every label text under a node, depth first.
void collectTexts(engine::Node* node, std::vector<std::string>& out) {
    // A node comes before its children and siblings keep their order, so the rows of a board
    // follow directly after its heading. The overlay test relies on that.
    if (auto* label = dynamic_cast<engine::Label*>(node)) out.push_back(label->getString());
    for (engine::Node* child : node->getChildren()) collectTexts(child, out);
}

TEST_F(HostTest, ClassicRanksHighScoresFirstAndTimeTrialShortTimesFirst) {
    startHost();
    // The score 1200 is sent twice and must be listed twice: equal scores are not merged.
    for (float score : {300.f, 1200.f, 50.f, 1200.f}) NativeHelper::submitScore(0, score);
    for (float millis : {93000.f, 61500.f, 120000.f}) NativeHelper::submitScore(1, millis);

    const Leaderboard kept(dataFile(DesktopHost::kLeaderboardFile));  // what the file holds
    EXPECT_EQ(scores(kept, 0), (std::vector<double>{1200, 1200, 300, 50}));
    EXPECT_EQ(scores(kept, 1), (std::vector<double>{61500, 93000, 120000}));
}

TEST_F(HostTest, ScoresThatCannotBeRankedAreRefused) {
    startHost();
    // NaN compares false with every number, so it has no place in a sorted board. Infinity,
    // negative scores and board numbers other than 0 and 1 are refused as well.
    NativeHelper::submitScore(0, NAN);
    NativeHelper::submitScore(0, INFINITY);
    NativeHelper::submitScore(0, -5);
    NativeHelper::submitScore(7, 100);
    NativeHelper::submitScore(-1, 100);
    const Leaderboard kept(dataFile(DesktopHost::kLeaderboardFile));
    EXPECT_TRUE(kept.best(0, 10).empty());
    EXPECT_TRUE(kept.best(1, 10).empty());
}

TEST_F(HostTest, ABoardKeepsOnlyItsBestEntries) {
    Leaderboard board(dataFile(DesktopHost::kLeaderboardFile));
    // No host is started here, so the test makes the directory itself before the first submit.
    std::filesystem::create_directories(config.dataDir);
    for (size_t i = 0; i < Leaderboard::kMaxEntries + 20; ++i) board.submit(0, static_cast<double>(i));
    const std::vector<double> best = scores(Leaderboard(dataFile(DesktopHost::kLeaderboardFile)), 0);
    ASSERT_EQ(best.size(), Leaderboard::kMaxEntries);
    // The scores rise from 0 to kMaxEntries + 19. The lowest 20, which are 0 to 19, drop out, so
    // 20 is the last one kept.
    EXPECT_EQ(best.front(), Leaderboard::kMaxEntries + 19);
    EXPECT_EQ(best.back(), 20);
}

TEST_F(HostTest, ADamagedLeaderboardIsKeptAsideAndStartsEmpty) {
    std::filesystem::create_directories(config.dataDir);
    // The JSON breaks off inside its first entry, so it cannot be parsed.
    std::ofstream(dataFile(DesktopHost::kLeaderboardFile)) << "{\"boards\": [[{\"score\": 1";
    startHost();
    NativeHelper::submitScore(0, 10);
    EXPECT_TRUE(std::filesystem::exists(dataFile(std::string(DesktopHost::kLeaderboardFile) + ".damaged")));
    // The new file holds just the score sent after the start, so nothing of the damaged text was
    // carried over.
    EXPECT_EQ(scores(Leaderboard(dataFile(DesktopHost::kLeaderboardFile)), 0), (std::vector<double>{10}));
}

TEST_F(HostTest, TheOverlayListsBothBoardsWithTheirBestAndClosesOnATap) {
    startHost();
    NativeHelper::submitScore(1, 61500);
    NativeHelper::submitScore(1, 9000);
    NativeHelper::showLeaderBoard(1);
    NativeHelper::showLeaderBoard(1);  // replaces, does not stack

    ASSERT_NE(scene->getChildByName(LeaderboardOverlay::kName), nullptr);
    size_t overlays = 0;
    for (engine::Node* child : scene->getChildren())
        overlays += child->getName() == LeaderboardOverlay::kName;
    EXPECT_EQ(overlays, 1u);

    std::vector<std::string> texts;
    collectTexts(scene->getChildByName(LeaderboardOverlay::kName), texts);
    const auto at = [&texts](const std::string& text) {
        // A text that is not found gives texts.size(), which makes one of the two assertions below
        // fail before any row is indexed past the end.
        return static_cast<size_t>(std::find(texts.begin(), texts.end(), text) - texts.begin());
    };
    const size_t classic = at("Classic"), trial = at("Time Trial");
    ASSERT_LT(classic, trial) << "both boards, whichever was asked for";
    ASSERT_LT(trial + 3, texts.size());
    EXPECT_EQ(texts[classic + 1], "No scores yet");
    EXPECT_EQ(texts[trial + 1], "Your best: 0:09.000");
    // Only the start of the row is compared, as more may follow the time. The 9000 ms sent second
    // rank above the 61500 ms sent first.
    EXPECT_EQ(texts[trial + 2].rfind("1.  0:09.000", 0), 0u) << texts[trial + 2];
    EXPECT_EQ(texts[trial + 3].rfind("2.  1:01.500", 0), 0u) << texts[trial + 3];

    runFrames(1);
    tapScreen();
    EXPECT_EQ(scene->getChildByName(LeaderboardOverlay::kName), nullptr);
}

TEST_F(HostTest, HugeScoresAndLongTimesStayInsideTheirRows) {
    startHost();
    for (int i = 0; i < 5; ++i) {
        // Close to the largest float, about 3.4e38, and sent as a score and as a time, so both
        // kinds of row have to shorten their value.
        NativeHelper::submitScore(0, 3.0e38f);
        NativeHelper::submitScore(1, 3.0e38f);
    }
    NativeHelper::showLeaderBoard(0);
    engine::Node* overlay = scene->getChildByName(LeaderboardOverlay::kName);
    ASSERT_NE(overlay, nullptr);
    // The panel is the shade's one child; every text of it keeps inside its frame.
    engine::Node* panel = overlay->getChildren().at(0)->getChildren().at(0);
    const float width = panel->getContentSize().width;
    size_t rows = 0;
    for (engine::Node* child : panel->getChildren()) {
        auto* label = dynamic_cast<engine::Label*>(child);
        if (!label) continue;
        const engine::Rect box = label->getBoundingBox();
        EXPECT_GE(box.getMinX(), 20) << label->getString();
        EXPECT_LE(box.getMaxX(), width - 20) << label->getString();
        // Counts the fifth row of each board. Two of them show that both lists were really laid
        // out, so the box checks did not pass for want of rows.
        rows += label->getString().rfind("5.  ", 0) == 0;
    }
    EXPECT_EQ(rows, 2u);
}

TEST(LeaderboardText, ValuesAreShortenedTheSameWayOnEveryRow) {
    // Board 0 groups digits up to 999,999,999, while the larger samples take B, T or an exponent.
    // Board 1 is in milliseconds: 3599999 is one short of an hour and still shows thousandths,
    // 3600000 becomes 1:00:00, and 3.6e9 is 1,000 hours, where minutes are no longer shown.
    const struct {
        int board;
        double score;
        const char* shown;
    } cases[] = {
        {0, 0, "0"},
        {0, 1234567, "1,234,567"},
        {0, 999999999, "999,999,999"},
        {0, 12345678901.0, "12.35 B"},
        {0, 3e13, "30.00 T"},
        {0, 3.4e38, "3.40e+38"},
        {1, 9000, "0:09.000"},
        {1, 3599999, "59:59.999"},
        {1, 3600000, "1:00:00"},
        {1, 3600000.0 * 999 + 59000, "999:00:59"},
        {1, 3.6e9, "1,000 h"},
        {1, 3.6e21, "1.00e+15 h"},
    };
    for (const auto& c : cases) EXPECT_EQ(shownScore(c.board, c.score), c.shown) << c.score;
}

}  // namespace
}  // namespace desktop::testing
