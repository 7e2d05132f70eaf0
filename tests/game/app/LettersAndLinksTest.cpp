/*
 * Checks the text helpers behind the word puzzle and the sorting of links by kind. Accented
 * Vietnamese letters are reduced to their base letters, and the puzzle letters build on that: the
 * word is stripped, upper-cased, filled up to 14 letters and shuffled. The link tests go by the
 * text alone, so nothing is loaded.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "game/app/GameUtils.h"

namespace {

TEST(VietnameseLetters, SignsGiveWayToTheirBaseLetters) {
    EXPECT_EQ(GameUtils::removeVietNameseSign("Đường phố Hà Nội"), "Duong pho Ha Noi");
    EXPECT_EQ(GameUtils::removeVietNameseSign("ẮẰẲẴẶ ẫ đĐ ễỆ ĩỊ ỡỢ ữỰ ỹỴ"), "AAAAA a dD eE iI oO uU yY");
    EXPECT_EQ(GameUtils::removeVietNameseSign("plain ascii"), "plain ascii");
    EXPECT_EQ(GameUtils::removeVietNameseSign("日本"), "日本");  // other letters are left alone
}

TEST(VietnameseLetters, PuzzleLettersAreTheWordFilledUpAndShuffled) {
    srand48(3);
    const std::string alphabet = "ABCDEGHIKLMNOPQRSTUVXY";
    std::vector<char> letters = GameUtils::generateRandomNoSignVNChar("Hà nội");
    ASSERT_EQ(letters.size(), 14u);
    std::vector<char> sorted = letters;
    std::sort(sorted.begin(), sorted.end());
    // "HA NOI" upper-cased keeps its space; the other 8 come from the alphabet.
    for (char c : std::string("HA NOI")) {
        // Each letter is erased once found, so a repeated letter would need a second copy, and
        // exactly the 8 fillers remain.
        auto at = std::find(sorted.begin(), sorted.end(), c);
        ASSERT_NE(at, sorted.end()) << c;
        sorted.erase(at);
    }
    for (char c : sorted) EXPECT_NE(alphabet.find(c), std::string::npos) << c;

    // A word longer than 14 letters is cut to its first 14, A to N, before shuffling.
    std::vector<char> longWord = GameUtils::generateRandomNoSignVNChar("abcdefghijklmnopqrstuvwxyz");
    std::sort(longWord.begin(), longWord.end());
    EXPECT_EQ(std::string(longWord.begin(), longWord.end()), "ABCDEFGHIJKLMN");
}

// The kinds are 1 for pictures, 2 for videos and 3 for the rest. The picture test wins, so
// "a.png.mp4" gives 1.
TEST(MediaLinks, ClassifiedByTheirLowerCasedText) {
    const std::pair<const char*, int> cases[] = {
        {"http://x/a.PNG", 1}, {"x.jpg?y=1", 1}, {"http://x/CLIP.MP4", 2},
        {"http://x/a.gif", 3}, {"a.png.mp4", 1}, {"", 3},
    };
    for (const auto& [url, type] : cases) EXPECT_EQ(GameUtils::getMediaLinkType(url), type) << url;
    EXPECT_TRUE(GameUtils::checkLinkIsWebLink("HTTPS://x"));
    EXPECT_FALSE(GameUtils::checkLinkIsWebLink("market://details"));
    EXPECT_EQ(GameUtils::getImageNameFromUrl("http://a/b.png"), "http://a/b.png");
    EXPECT_EQ(GameUtils::getImageNameFromUrl(nullptr), "");
}

}  // namespace
