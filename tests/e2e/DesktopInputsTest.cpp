// What a player or a script hands the program that it used to take wrongly: a key given to two
// actions, control bytes in a script or a setting, a service address cut short, and a saved
// balance damaged on disk. Each through the real program, headless.
#include <gtest/gtest.h>

#include <filesystem>

#include "DumpTree.h"
#include "OvivolleyRun.h"

namespace e2e {
namespace {

// Where char is signed, bytes from 0x80 up, as in UTF-8 text, are negative; without the cast they
// would pass for values below 0x20. Newline is let through, but a tab or carriage return counts as
// a control byte.
bool holdsControlBytes(const std::string& text) {
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if ((byte < 0x20 && c != '\n') || byte == 0x7f) return true;
    }
    return false;
}

// One script proves the outcome by effect: the first Space lays the setting scene over the game,
// the second takes it away, and Return then fires. The JSON names fire first, yet back keeps
// Space, so coming first in the file does not win the key.
TEST(DesktopInputs, AKeyGivenToTwoActionsIsAWarningAndNoActionIsLeftWithoutAKey) {
    TempDir dir;
    std::filesystem::create_directories(dir.file("data"));
    writeFile(dir.file("data/config.json"), R"({"keys": {"fire": ["Space"], "back": ["Space"]}})");
    writeFile(dir.file("s.txt"), "wait 2.5\nkey Space\nwait 1.5\ndump " + dir.file("paused.json") +
                                     "\nkey Space\nwait 1.5\nkey Return\nframes 3\ndump " +
                                     dir.file("fired.json") + "\n");
    const RunResult result =
        runOvivolley({"--headless", "--no-service", "--start", "classic:1", "--seed", "3", "--script",
                      dir.file("s.txt"), "--data-dir", dir.file("data")});
    ASSERT_EQ(result.status, 0) << result.errorOutput;
    EXPECT_NE(result.errorOutput.find("key 'Space' is given to both back and fire; it stays with back"),
              std::string::npos)
        << result.errorOutput;
    // Space was the only key given to fire, so losing it empties the list and the defaults come
    // back, Return among them.
    EXPECT_NE(result.errorOutput.find("fire is left without a key; it keeps its default keys"),
              std::string::npos);
    // Space is back: it pauses and resumes; fire kept Return.
    EXPECT_EQ(readJson(dir.file("paused.json"))["scenes"],
              parseJson(R"(["EndlessScene","GameSettingScene"])"));
    const Json::Value fired = readJson(dir.file("fired.json"));
    EXPECT_EQ(fired["scenes"], parseJson(R"(["EndlessScene"])"));
    EXPECT_TRUE(fired["play"]["isFlying"].asBool()) << "Return fires";
}

TEST(DesktopInputs, ControlBytesFromScriptsSettingsAndOptionsReachStandardErrorEscaped) {
    TempDir dir;
    std::filesystem::create_directories(dir.file("data"));
    // ESC ] 0 ; text BEL sets a terminal's title and ESC [ 2 J clears its screen, so a terminal
    // would obey these bytes if a message echoed them raw.
    const std::string evil = "\x1b]0;owned\x07\x1b[2J";
    writeFile(dir.file("data/config.json"),
              "{\"" + evil + "\": 1, \"keys\": {\"fire\": [\"" + evil + "\"]}}");
    writeFile(dir.file("bad.txt"), "wait 1\ntap " + evil + " 2\n");
    writeFile(dir.file("good.txt"), "frames 1\n");
    const std::vector<std::vector<std::string>> runs = {
        {"--headless", "--script", dir.file("bad.txt")},
        {"--headless", "--script", dir.file("good.txt")},  // the settings' warnings
        {"--headless", "--frames", "1", "--service", "http://host/" + evil},
        {"--headless", "--frames", "1", "--start", evil},
    };
    for (const std::vector<std::string>& args : runs) {
        std::vector<std::string> all = args;
        all.insert(all.end(), {"--data-dir", dir.file("data")});
        const RunResult result = runOvivolley(all);
        SCOPED_TRACE(result.errorOutput);
        EXPECT_FALSE(holdsControlBytes(result.errorOutput));
        // The doubled backslashes make this search for the printed characters \x1b, not for the
        // byte. With the check above, it demands that the text is shown escaped and not just
        // dropped.
        EXPECT_NE(result.errorOutput.find("\\x1b]0;owned\\x07\\x1b[2J"), std::string::npos);
    }
}

TEST(DesktopInputs, AServiceAddressIsCheckedWhole) {
    // In turn: a bracket never closed, a port above 65535, a port with no host, and a space within
    // the host. Each begins with a valid scheme, so a check of the scheme alone would let it
    // through.
    for (const char* url : {"http://[::1", "http://[::1]:99999/", "https://:8443", "http://a b/"}) {
        const RunResult result = runOvivolley({"--headless", "--frames", "1", "--service", url});
        EXPECT_EQ(result.status, 2) << url;
        EXPECT_NE(result.errorOutput.find("--service wants an http:// or https:// URL"), std::string::npos)
            << result.errorOutput;
    }
    TempDir dir;
    // The counterpart: a bracketed IPv6 host with a port and a path is well formed and must be
    // accepted, so refusing every bracket would not pass.
    const RunResult result = runOvivolley(
        {"--headless", "--frames", "1", "--service", "http://[::1]:9/api", "--data-dir", dir.file("data")});
    EXPECT_EQ(result.status, 0) << result.errorOutput;
}

TEST(DesktopInputs, ADamagedSavedBalanceIsKeptAsideAndThePlayerToldOnlyItIsLost) {
    TempDir dir;
    std::filesystem::create_directories(dir.file("data/store"));
    writeFile(dir.file("data/store/data.txt"), "a save a disk fault ate");
    // From the splash, which asks for the save, to the menu; the notice comes with the menu.
    writeFile(dir.file("s.txt"), "wait 6\ndump " + dir.file("menu.json") + "\n");
    const RunResult result = runOvivolley({"--headless", "--no-service", "--tree", "--screen", "360x640",
                                           "--script", dir.file("s.txt"), "--data-dir", dir.file("data")});
    ASSERT_EQ(result.status, 0) << result.errorOutput;
    EXPECT_EQ(readFile(dir.file("data/store/data.txt.damaged")), "a save a disk fault ate");
    EXPECT_NE(result.errorOutput.find("store/data.txt' is damaged; kept aside as"), std::string::npos)
        << result.errorOutput;
    const Json::Value menu = readJson(dir.file("menu.json"));
    EXPECT_EQ(menu["scenes"], parseJson(R"(["MenuScene"])"));
    EXPECT_EQ(menu["globals"]["totalGem"], 10);
    // A node without text gives a null value, which reads as an empty string and does not match.
    // The pointer found leads into menu, so menu must outlive it.
    const Json::Value* notice = findNode(menu["tree"], [](const Json::Value& node) {
        return node["text"].asString().find("saved gems were damaged") != std::string::npos;
    });
    ASSERT_NE(notice, nullptr) << "no notice on the menu";
    EXPECT_NE((*notice)["text"].asString().find("Records and settings are kept"), std::string::npos);
}

}  // namespace
}  // namespace e2e
