// Files of the data and config directories nested far deeper than the JSON reader recurses: each
// is taken as a damaged file, as text that does not parse is, and never ends the program.
#include <fstream>

#include "HostTestSupport.h"
#include "desktop/host/DataFiles.h"
#include "desktop/host/Leaderboard.h"
#include "desktop/host/PlayerProfile.h"
#include "desktop/host/RemoteConfig.h"

namespace desktop::testing {
namespace {

// Depth 2 gives [[]], which is valid JSON, so nothing but the depth can make the reader refuse it.
std::string nestedArrays(int depth) {
    return std::string(depth, '[') + std::string(depth, ']');
}

// Depth 2 gives {"boards":{"boards":[]}}, again valid apart from its depth.
std::string nestedObjects(int depth) {
    std::string text;
    for (int i = 0; i < depth; ++i) text += "{\"boards\":";
    return text + "[]" + std::string(depth, '}');
}

// Built once and kept until the program ends, so the returned reference stays valid.
const std::vector<std::string>& nestedTexts() {
    static const std::vector<std::string> texts = {nestedArrays(5000), nestedObjects(5000)};
    return texts;
}

// The directory has to be made first, because an ofstream creates a file but not its parents.
void writeFile(const std::string& path, const std::string& text) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path) << text;
}

TEST_F(HostTest, ADeeplyNestedLeaderboardIsKeptAsideAndStartsEmpty) {
    for (const std::string& text : nestedTexts()) {
        const std::string file = dataFile(DesktopHost::kLeaderboardFile);
        writeFile(file, text);
        const Leaderboard board(file);
        EXPECT_TRUE(board.best(0, 10).empty());
        // On the second pass the copy set aside by the first is still there and must be replaced,
        // as the comparison is with the current text.
        EXPECT_EQ(*readTextFile(file + ".damaged"), text);
    }
}

TEST_F(HostTest, ADeeplyNestedRemoteConfigGivesTheBuiltInOne) {
    // A null pointer means no override; a nested text must give the same two parts as that.
    const RemoteConfig builtIn = RemoteConfig::fromTexts(bundledRemoteConfig(), nullptr);
    for (const std::string& text : nestedTexts()) {
        const RemoteConfig remote = RemoteConfig::fromTexts(bundledRemoteConfig(), &text);
        EXPECT_EQ(remote.gameSettings, builtIn.gameSettings);
        EXPECT_EQ(remote.promotionApps, builtIn.promotionApps);
    }
}

TEST_F(HostTest, ADeeplyNestedProfileIsReplacedByANewPlayer) {
    for (const std::string& text : nestedTexts()) {
        const std::string file = dataFile(DesktopHost::kProfileFile);
        writeFile(file, text);
        PlayerProfile profile(file);
        ASSERT_TRUE(profile.signIn());
        EXPECT_TRUE(isUuid(profile.playerId()));
        // Signing in must have written a new profile over the damaged one, not just made an id in
        // memory.
        EXPECT_NE(*readTextFile(file), text);
    }
}

}  // namespace
}  // namespace desktop::testing
