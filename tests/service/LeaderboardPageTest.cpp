#include <gtest/gtest.h>

#include "service/LeaderboardPage.h"

namespace service {
namespace {

TEST(LeaderboardPage, NamesAreEscapedAndWatchLinksShownOnlyWithTheWebRoot) {
    BoardPage classic{
        0, 2, {{1, "<script>alert(\"x\")</script>", 1200, 3, 17}, {2, "Tom & 'Jerry'", 900, 1, 4}}};
    BoardPage timed{1, 1, {{1, "Ann", 83456, 2, 9}}};
    const std::string page = leaderboardPageHtml({classic, timed}, true);
    EXPECT_EQ(page.find("<script>"), std::string::npos);
    EXPECT_NE(page.find("&lt;script&gt;alert(&quot;x&quot;)&lt;/script&gt;"), std::string::npos);
    EXPECT_NE(page.find("Tom &amp; &#39;Jerry&#39;"), std::string::npos);
    EXPECT_NE(page.find("<a href=\"/?replay=/replays/17\">Watch</a>"), std::string::npos);
    EXPECT_NE(page.find("<td>1:23.45</td>"), std::string::npos) << "Time Trial milliseconds as a time";
    EXPECT_NE(page.find("<td>Hard</td>"), std::string::npos);
    EXPECT_LT(page.find("Classic"), page.find("Time Trial"));

    const std::string plain = leaderboardPageHtml({classic, BoardPage{1, 0, {}}}, false);
    EXPECT_EQ(plain.find("Watch"), std::string::npos);
    EXPECT_NE(plain.find("No games yet."), std::string::npos);
}

}  // namespace
}  // namespace service
