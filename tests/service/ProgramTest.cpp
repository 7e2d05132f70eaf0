// The desktop game runs the web service embedded: started at launch, stopped at exit.
#ifdef OVIVOLLEY_BINARY

#include <gtest/gtest.h>
#include <json/json.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "GameProgram.h"
#include "ServiceTestSupport.h"

namespace {

using servicetest::readAll;
using servicetest::runGame;

// The log is read only after the run has returned, so it holds both ends of the service's life:
// the "listening" line with an HTTPS address on the loopback interface, and the "stopped" line
// that is missing if the game exits without shutting the service down.
TEST(ProgramEmbedding, StartsTheServiceInTheDataDirAndStopsItCleanly) {
    servicetest::TempDir dir;
    ASSERT_EQ(runGame({"--headless", "--frames", "5", "--data-dir", dir.path()}), 0);
    const std::string log = readAll(dir.file("service/service.log"));
    EXPECT_NE(log.find("\"event\":\"listening\""), std::string::npos) << log;
    EXPECT_NE(log.find("https://127.0.0.1:"), std::string::npos) << log;
    EXPECT_NE(log.find("\"event\":\"stopped\""), std::string::npos) << log;
    EXPECT_TRUE(std::filesystem::exists(dir.file("service/cert.pem")));
    EXPECT_TRUE(std::filesystem::exists(dir.file("service/service.db")));
    // A second run reuses the certificate made by the first.
    const std::string certificate = readAll(dir.file("service/cert.pem"));
    // Same data directory as the first run. The certificates are compared as whole text, so one
    // made anew would differ even if it were for the same host.
    ASSERT_EQ(runGame({"--headless", "--frames", "5", "--data-dir", dir.path()}), 0);
    EXPECT_EQ(readAll(dir.file("service/cert.pem")), certificate);
}

// The mask 07777 drops the file type and keeps the permission bits with set-user-ID, set-group-ID
// and sticky, so a shared folder reads as 01777 and not 0777. If stat fails the test is marked
// failed and the run goes on with the zeroed status.
mode_t modeOf(const std::string& path) {
    struct stat status {};
    EXPECT_EQ(stat(path.c_str(), &status), 0) << path;
    return status.st_mode & 07777;
}

// The game set an existing --data-dir, and the service folder in it, to 0700: a shared folder
// lost its sticky bit and everyone else's access. What it makes is private; the rest stays.
TEST(ProgramEmbedding, FoldersGivenKeepTheirModesAndFoldersMadeArePrivate) {
    servicetest::TempDir dir;
    const std::string shared = dir.file("shared");
    std::filesystem::create_directories(shared + "/service");
    // The modes are set by chmod because the umask would take bits away from a mode given at
    // creation. Both differ from 0700, so a folder that the game tightened would show.
    ASSERT_EQ(chmod(shared.c_str(), 01777), 0);
    ASSERT_EQ(chmod((shared + "/service").c_str(), 0755), 0);
    ASSERT_EQ(runGame({"--headless", "--frames", "5", "--data-dir", shared}), 0);
    EXPECT_EQ(modeOf(shared), 01777u);
    EXPECT_EQ(modeOf(shared + "/service"), 0755u);
    EXPECT_TRUE(std::filesystem::exists(shared + "/service/service.db"));

    // Here neither "new" nor "new/data" exists yet, so the game has to make the whole path itself.
    ASSERT_EQ(runGame({"--headless", "--frames", "5", "--data-dir", dir.file("new/data")}), 0);
    EXPECT_EQ(modeOf(dir.file("new/data")), 0700u);
    EXPECT_EQ(modeOf(dir.file("new/data/service")), 0700u);
    // Only the bits of group and others are tested: 0600 and 0400 would both pass.
    EXPECT_EQ(modeOf(dir.file("new/data/service/key.pem")) & 077, 0u);
}

// A missing or broken file marks the test failed but still returns a value, so callers check sizes
// with ASSERT before they index into it.
Json::Value readJson(const std::string& path) {
    Json::Value root;
    Json::CharReaderBuilder builder;
    std::string errors;
    std::ifstream file(path);
    EXPECT_TRUE(Json::parseFromStream(builder, file, &root, &errors)) << path << ": " << errors;
    return root;
}

// Depth-first search for a node whose whole text equals the one given; part of a text does not
// count. A node without "text" reads as "", and one without "children" ends its branch.
bool treeShowsText(const Json::Value& node, const std::string& text) {
    if (node.get("text", "").asString() == text) return true;
    for (const Json::Value& child : node["children"]) {
        if (treeShowsText(child, text)) return true;
    }
    return false;
}

// The menu's daily bonus over real HTTPS to the embedded service, with no option at all.
TEST(ProgramEmbedding, TheFirstMenuOfTheDayShowsTheDailyBonusAndARestartDoesNot) {
    servicetest::TempDir dir;
    {
        // The inner block closes the stream, so the script is fully on disk before the game reads
        // it.
        std::ofstream script(dir.file("script.txt"));
        script << "wait 14\ndump " << dir.file("dump.json") << "\n";
    }
    const std::vector<std::string> run = {"--headless", "--script",       dir.file("script.txt"),
                                          "--data-dir", dir.file("data"), "--tree"};
    ASSERT_EQ(runGame(run), 0);
    Json::Value dump = readJson(dir.file("dump.json"));
    ASSERT_EQ(dump["scenes"].size(), 1u);
    EXPECT_EQ(dump["scenes"][0].asString(), "MenuScene");
    ASSERT_EQ(dump["popups"].size(), 1u);
    EXPECT_EQ(dump["popups"][0].asString(), "MessageBoxLayer");
    EXPECT_TRUE(treeShowsText(dump["tree"], "Daily Bonus"));
    EXPECT_EQ(dump["globals"]["totalGem"].asInt(), 15);  // 10 to start with, 5 granted

    // The same arguments mean the same data directory, so this run meets the gems and the grant of
    // the first. It also writes to the same dump file: a dump left over from the first run would
    // still list one popup and fail the next check.
    ASSERT_EQ(runGame(run), 0);
    dump = readJson(dir.file("dump.json"));
    EXPECT_EQ(dump["popups"].size(), 0u);
    EXPECT_EQ(dump["globals"]["totalGem"].asInt(), 15);  // kept, and nothing more the same day
}

// The embedded service keeps its files in the "service" folder of the data directory, so the
// absence of that folder shows that none was started. Each choice gets its own empty directory.
TEST(ProgramEmbedding, NoServiceAndAGivenServiceStartNone) {
    for (const std::vector<std::string>& choice :
         {std::vector<std::string>{"--no-service"},
          std::vector<std::string>{"--service", "https://127.0.0.1:9"}}) {
        servicetest::TempDir dir;
        std::vector<std::string> args = {"--headless", "--frames", "5", "--data-dir", dir.path()};
        args.insert(args.end(), choice.begin(), choice.end());
        ASSERT_EQ(runGame(args), 0) << choice[0];
        EXPECT_FALSE(std::filesystem::exists(dir.file("service"))) << choice[0];
    }
}

}  // namespace

#endif
