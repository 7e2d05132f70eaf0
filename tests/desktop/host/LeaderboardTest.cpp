#include <cmath>
#include <fstream>

#include "HostTestSupport.h"
#include "desktop/host/Leaderboard.h"
#include "desktop/host/LeaderboardOverlay.h"
#include "engine/label/Label.h"

namespace desktop::testing {
namespace {

std::vector<double> scores(const Leaderboard& board, int index) {
    std::vector<double> result;
    for (const Leaderboard::Entry& entry : board.best(index, 100)) result.push_back(entry.score);
    return result;
}

// Every label text under a node, depth first.
void collectTexts(engine::Node* node, std::vector<std::string>& out) {
    if (auto* label = dynamic_cast<engine::Label*>(node)) out.push_back(label->getString());
    for (engine::Node* child : node->getChildren()) collectTexts(child, out);
}

TEST_F(HostTest, ClassicRanksHighScoresFirstAndTimeTrialShortTimesFirst) {
    startHost();
    for (float score : {300.f, 1200.f, 50.f, 1200.f}) NativeHelper::submitScore(0, score);
    for (float millis : {93000.f, 61500.f, 120000.f}) NativeHelper::submitScore(1, millis);

    const Leaderboard kept(dataFile(DesktopHost::kLeaderboardFile));  // what the file holds
    EXPECT_EQ(scores(kept, 0), (std::vector<double>{1200, 1200, 300, 50}));
    EXPECT_EQ(scores(kept, 1), (std::vector<double>{61500, 93000, 120000}));
}

TEST_F(HostTest, ScoresThatCannotBeRankedAreRefused) {
    startHost();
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
    std::filesystem::create_directories(config.dataDir);
    for (size_t i = 0; i < Leaderboard::kMaxEntries + 20; ++i) board.submit(0, static_cast<double>(i));
    const std::vector<double> best = scores(Leaderboard(dataFile(DesktopHost::kLeaderboardFile)), 0);
    ASSERT_EQ(best.size(), Leaderboard::kMaxEntries);
    EXPECT_EQ(best.front(), Leaderboard::kMaxEntries + 19);
    EXPECT_EQ(best.back(), 20);
}

TEST_F(HostTest, ADamagedLeaderboardIsKeptAsideAndStartsEmpty) {
    std::filesystem::create_directories(config.dataDir);
    std::ofstream(dataFile(DesktopHost::kLeaderboardFile)) << "{\"boards\": [[{\"score\": 1";
    startHost();
    NativeHelper::submitScore(0, 10);
    EXPECT_TRUE(std::filesystem::exists(dataFile(std::string(DesktopHost::kLeaderboardFile) + ".damaged")));
    EXPECT_EQ(scores(Leaderboard(dataFile(DesktopHost::kLeaderboardFile)), 0), (std::vector<double>{10}));
}

TEST_F(HostTest, TheOverlayListsTheBestEntriesAndClosesOnATap) {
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
    ASSERT_GE(texts.size(), 3u);
    EXPECT_EQ(texts[0], "Time Trial");
    EXPECT_EQ(texts[1].rfind("1.  0:09.000", 0), 0u) << texts[1];
    EXPECT_EQ(texts[2].rfind("2.  1:01.500", 0), 0u) << texts[2];

    runFrames(1);
    tapScreen();
    EXPECT_EQ(scene->getChildByName(LeaderboardOverlay::kName), nullptr);
}

}  // namespace
}  // namespace desktop::testing
