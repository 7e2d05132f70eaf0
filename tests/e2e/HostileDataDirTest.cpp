#include <gtest/gtest.h>
#include <json/value.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "OvivolleyRun.h"

// A data directory a hostile user prepared: FIFOs and links to /dev/zero in place of the files
// the game reads at start, JSON files nested far deeper than a reader recurses. Each is taken as
// a damaged file; the game starts and ends its script as usual.
namespace e2e {
namespace {

namespace fs = std::filesystem;

class HostileDataDir : public ::testing::Test {
protected:
    // From the splash, which loads the settings, to the menu.
    RunResult startToTheMenu() {
        writeFile(dir.file("script.txt"), "wait 5\ndump " + dir.file("menu.json") + "\nquit\n");
        return runOvivolley({"--headless", "--no-service", "--script", dir.file("script.txt"), "--data-dir",
                             data(), "--screen", "360x640"});
    }
    std::string data(const std::string& name = "") const {
        return dir.file("data") + (name.empty() ? "" : "/" + name);
    }
    void expectTheMenu(const RunResult& result) {
        ASSERT_EQ(result.status, 0) << result.errorOutput;
        EXPECT_EQ(readJson(dir.file("menu.json"))["scenes"], parseJson(R"(["MenuScene"])"));
    }

    TempDir dir;
};

TEST_F(HostileDataDir, FifosAndLinksToDevZeroInPlaceOfDataFilesAreRefusedAtOnce) {
    fs::create_directories(data("store"));
    for (const char* fifo :
         {"settings.xml", "device-id", "profile.json", "analytics.jsonl", "store/data.txt"})
        ASSERT_EQ(::mkfifo(data(fifo).c_str(), 0600), 0) << fifo;
    for (const char* link : {"leaderboard.json", "push-token", "remote-config.json"})
        fs::create_symlink("/dev/zero", data(link));

    const RunResult result = startToTheMenu();
    expectTheMenu(result);
    EXPECT_NE(result.errorOutput.find("settings.xml is damaged (a FIFO, not a regular file)"),
              std::string::npos)
        << result.errorOutput;
    EXPECT_NE(result.errorOutput.find("cannot read " + data("leaderboard.json") +
                                      ": a character device, not a regular file"),
              std::string::npos)
        << result.errorOutput;
}

TEST_F(HostileDataDir, DeeplyNestedJsonFilesAreTakenAsDamaged) {
    fs::create_directories(data());
    const std::string nested = std::string(5000, '[') + std::string(5000, ']');
    for (const char* file : {"leaderboard.json", "remote-config.json", "profile.json"})
        writeFile(data(file), nested);

    const RunResult result = startToTheMenu();
    expectTheMenu(result);
    EXPECT_NE(result.errorOutput.find("the leaderboard '" + data("leaderboard.json") + "' is damaged"),
              std::string::npos)
        << result.errorOutput;
    EXPECT_TRUE(fs::exists(data("leaderboard.json.damaged")));
}

}  // namespace
}  // namespace e2e
