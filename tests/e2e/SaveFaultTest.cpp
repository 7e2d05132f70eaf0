#include <gtest/gtest.h>
#include <json/value.h>

#include <filesystem>
#include <string>

#include "DumpTree.h"
#include "OvivolleyRun.h"

// The real program with saves that cannot reach the disk. Tests run as root, where file modes
// stop no write, so the faults are a file-size cap on the process (a full disk: every write past
// the cap fails) and a store directory that cannot be opened (a plain file stands in its place).
namespace e2e {
namespace {

constexpr const char* NOTICE = "Your progress could not be saved.";
constexpr const char* NOTICE_LOGGED = "told the player: Your progress could not be saved.";

int occurrences(const std::string& text, const std::string& part) {
    int count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size()))
        ++count;
    return count;
}

class SaveFault : public ::testing::Test {
protected:
    std::vector<std::string> options(const std::string& script) {
        writeFile(dir.file("script.txt"), script);
        return {"--headless", "--no-service",   "--script", dir.file("script.txt"),
                "--data-dir", dir.file("data"), "--tree",   "--screen",
                "640x1136"};
    }
    // A run from the splash to the menu; the gem balance it loaded.
    int gemsLoaded() {
        const RunResult result = runOvivolley(options("wait 5\ndump " + dir.file("menu.json") + "\n"));
        EXPECT_EQ(result.status, 0) << result.errorOutput;
        const Json::Value dump = readJson(dir.file("menu.json"));
        EXPECT_EQ(dump["scenes"], parseJson(R"(["MenuScene"])"));
        return dump["globals"]["totalGem"].asInt();
    }
    std::string saveFile() const { return dir.file("data/store/data.txt"); }

    TempDir dir;
};

TEST_F(SaveFault, AFullDiskKeepsThePreviousSaveByteForByteAndTellsThePlayerOnce) {
    ASSERT_EQ(gemsLoaded(), 10);  // a new player's save
    const std::string previous = readFile(saveFile());
    ASSERT_FALSE(previous.empty());

    // Two rewarded videos, each crediting gems and saving; the save text is 24 bytes.
    const std::string twoRewards = "wait 5\nevent 10 5\nframes 5\nwait 3\nevent 10 5\nframes 5\nquit\n";
    const RunResult full = runOvivolleyOnAFullDisk(options(twoRewards), 16);
    EXPECT_EQ(full.status, 0) << full.errorOutput;
    EXPECT_EQ(occurrences(full.errorOutput, "store/data.txt: write failed: File too large"), 2)
        << full.errorOutput;
    EXPECT_EQ(occurrences(full.errorOutput, NOTICE_LOGGED), 1) << full.errorOutput;
    EXPECT_EQ(readFile(saveFile()), previous);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.file("data/store")), {}), 1)
        << "a failed write left its temporary";

    EXPECT_EQ(gemsLoaded(), 10) << "the next run loads the previous save";
}

TEST_F(SaveFault, AStoreThatCannotBeOpenedShowsTheNoticeOnceOnScreen) {
    std::filesystem::create_directories(dir.file("data"));
    writeFile(dir.file("data/store"), "not a directory");
    // The splash resets the missing save (a failing save), then a rewarded video on the menu.
    const std::string script = "wait 0.5\nscreenshot " + dir.file("splash.png") + "\ndump " +
                               dir.file("splash.json") + "\nwait 4.5\nevent 10 5\nframes 3\ndump " +
                               dir.file("menu.json") + "\n";
    const RunResult result = runOvivolley(options(script));
    EXPECT_EQ(result.status, 0) << result.errorOutput;
    EXPECT_GE(occurrences(result.errorOutput, "cannot create the directory"), 2) << result.errorOutput;
    EXPECT_EQ(occurrences(result.errorOutput, NOTICE_LOGGED), 1) << result.errorOutput;

    const Json::Value splash = readJson(dir.file("splash.json"));
    EXPECT_EQ(splash["scenes"], parseJson(R"(["LoadingScene"])"));
    const Json::Value* notice = findShowing(splash["tree"], NOTICE);
    ASSERT_NE(notice, nullptr);
    EXPECT_TRUE((*notice)["visible"].asBool());
    // Drawn: white letters on the dark strip.
    EXPECT_GT(decodePng(dir.file("splash.png")).countNear((*notice)["worldBox"], {255, 255, 255}), 300);

    // The game goes on (the gems are credited), and the second failure says nothing.
    const Json::Value menu = readJson(dir.file("menu.json"));
    EXPECT_EQ(menu["scenes"], parseJson(R"(["MenuScene"])"));
    EXPECT_EQ(menu["globals"]["totalGem"].asInt(), 15);
    EXPECT_EQ(findShowing(menu["tree"], NOTICE), nullptr);
    EXPECT_EQ(readFile(dir.file("data/store")), "not a directory");
}

// A settings file cut off mid-write by an older build: none of it is trusted, not even the
// entries before the cut.
TEST_F(SaveFault, ADamagedSettingsFileGivesDefaultsAndTheNextWriteIsClean) {
    const std::string whole =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<settings>\n"
        "  <entry key=\"HighScore\" type=\"float\">99999999</entry>\n"
        "  <entry key=\"isSoundOn\" type=\"bool\">false</entry>\n"
        "  <entry key=\"bgBrightness\" type=\"float\">37</entry>\n</settings>\n";
    const std::string damaged = whole.substr(0, whole.find("37"));
    const std::string settings = dir.file("data/settings.xml");
    std::filesystem::create_directories(dir.file("data"));

    writeFile(settings, damaged);
    const RunResult splash = runOvivolley(options("wait 5\ndump " + dir.file("menu.json") + "\n"));
    EXPECT_EQ(splash.status, 0) << splash.errorOutput;
    EXPECT_EQ(occurrences(splash.errorOutput, "is damaged"), 1) << splash.errorOutput;
    const Json::Value menu = readJson(dir.file("menu.json"));
    EXPECT_EQ(menu["scenes"], parseJson(R"(["MenuScene"])"));
    EXPECT_TRUE(menu["globals"]["isSoundOn"].asBool());
    EXPECT_EQ(menu["globals"]["backgroundBrightness"].asFloat(), 100.0f);

    // The first write after the damage: a result scene keeping its record.
    std::filesystem::remove_all(dir.file("data"));
    std::filesystem::create_directories(dir.file("data"));
    writeFile(settings, damaged);
    std::vector<std::string> args = options("wait 1\ndump " + dir.file("result.json") + "\n");
    args.insert(args.end(), {"--start", "result-classic:2,75,5,3,2,1234"});
    const RunResult result = runOvivolley(args);
    EXPECT_EQ(result.status, 0) << result.errorOutput;
    EXPECT_EQ(occurrences(result.errorOutput, "is damaged"), 1) << result.errorOutput;
    EXPECT_NE(findShowing(readJson(dir.file("result.json"))["tree"], "YOU GOT A HIGH SCORE"), nullptr);
    const std::string rewritten = readFile(settings);
    EXPECT_NE(rewritten.find(R"(<entry key="HighScore" type="float">1234</entry>)"), std::string::npos)
        << rewritten;
    EXPECT_NE(rewritten.find("</settings>"), std::string::npos) << rewritten;
    EXPECT_EQ(readFile(settings + ".damaged"), damaged) << "kept aside for a look";
}

}  // namespace
}  // namespace e2e
