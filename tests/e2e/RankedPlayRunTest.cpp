/*
 * Plays the real program in separate runs that share a data dir, and checks what a player would
 * see on the boards and what is left on disk. Where a button has to be tapped, a first run dumps
 * the scene tree to learn where the button is, and a second run with the same arguments taps its
 * centre and dumps again. The other tests need one run each and judge it by its exit status, its
 * error output and the files in the outbox.
 */
#include <gtest/gtest.h>
#include <json/value.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "DumpTree.h"
#include "OvivolleyRun.h"

// Ranked play through the real program and the web service it embeds: signing in by name for a
// scripted run, the global boards behind the menu's leaderboard button (or the device's records
// without a service), and a ranked game's replay handed to the service.
namespace e2e {
namespace {

namespace fs = std::filesystem;

// GoogleTest builds a new fixture for each test, so each starts with an empty temporary directory,
// while runs within one test see the data the earlier ones left.
class RankedPlayRun : public ::testing::Test {
protected:
    // The menu, the leaderboard button tapped, then a dump and a screenshot.
    Json::Value openTheBoards(std::vector<std::string> extra, const std::string& shot) {
        const std::string dump = dir.file("boards.json");
        writeFile(dir.file("menu.txt"), "frames 90\ndump " + dump + "\n");
        std::vector<std::string> args = {"--headless", "--start", "menu", "--data-dir", data(), "--tree"};
        args.insert(args.end(), extra.begin(), extra.end());
        // `args` is kept without a script, so that both runs differ in their script alone.
        std::vector<std::string> first = args;
        first.insert(first.end(), {"--script", dir.file("menu.txt")});
        RunResult result = runOvivolley(first);
        EXPECT_EQ(result.status, 0) << result.errorOutput;
        const Json::Value menu = parseJson(readFile(dump));
        // The pointer leads into `menu`, which must stay alive and unchanged while the button is
        // used.
        const Json::Value* button = findNode(menu["tree"], [](const Json::Value& n) {
            return n["picture"].asString() == "btn_highscore.png";
        });
        // GoogleTest's fatal assertions need a void function, so the failure is added by hand and
        // a null value returned; the caller's checks on the tree then fail too.
        if (!button) {
            ADD_FAILURE() << "no leaderboard button";
            return {};
        }
        // Waits the same 90 frames as the first script, so the tap comes at the moment the button
        // was measured. The second dump overwrites the first.
        writeFile(dir.file("boards.txt"), "frames 90\ntap " + coordinates(centreOf(*button)) +
                                              "\nframes 30\ndump " + dump + "\nscreenshot " + dir.file(shot) +
                                              "\n");
        args.insert(args.end(), {"--script", dir.file("boards.txt")});
        result = runOvivolley(args);
        EXPECT_EQ(result.status, 0) << result.errorOutput;
        keep(shot);
        return parseJson(readFile(dump));
    }
    // Screenshots stay for review beside the test's other output.
    void keep(const std::string& shot) {
        // Two levels up from the binary: /b/bin/game gives /b/tests/e2e/output.
        const fs::path kept =
            fs::path(OVIVOLLEY_BINARY).parent_path().parent_path() / "tests" / "e2e" / "output";
        fs::create_directories(kept);
        // A failed copy does not fail the test; the screenshot is an extra, not a check.
        std::error_code ignored;
        fs::copy_file(dir.file(shot), kept / shot, fs::copy_options::overwrite_existing, ignored);
    }
    // Without a name this is the data dir itself, as passed to --data-dir; with one, a file inside
    // it.
    std::string data(const std::string& name = "") const {
        return dir.file("data") + (name.empty() ? "" : "/" + name);
    }

    TempDir dir;
};

TEST_F(RankedPlayRun, APlayerNameSignsInAndTheBoardsAreTheServices) {
    // The name holds a space and needs no quoting, since the arguments go to execve without a
    // shell.
    const Json::Value dump = openTheBoards({"--player-name", "Egg Head"}, "global-boards.png");
    EXPECT_TRUE(dump["globals"]["isAuthenticatePlayer"].asBool());
    ASSERT_NE(findShowing(dump["tree"], "Classic"), nullptr);
    ASSERT_NE(findShowing(dump["tree"], "Time Trial"), nullptr);
    EXPECT_NE(findShowing(dump["tree"], "You have no ranked game yet"), nullptr);
    EXPECT_EQ(findShowing(dump["tree"], "Offline: the records of this device"), nullptr);
    const Json::Value player = parseJson(readFile(data("player.json")));
    EXPECT_EQ(player["name"].asString(), "Egg Head");
    struct stat status {};
    ASSERT_EQ(::stat(data("player.json").c_str(), &status), 0);
    // The mask drops the file type bits, so a regular file's 0100600 compares as 0600: its owner
    // may read and write it, and nobody else has access.
    EXPECT_EQ(status.st_mode & 0777, 0600u);
}

TEST_F(RankedPlayRun, WithoutAServiceTheBoardsAreTheDevicesAndSaySo) {
    // The data dir is new, so the device has no records and its board must say that it is empty as
    // well as offline.
    const Json::Value dump = openTheBoards({"--no-service"}, "offline-boards.png");
    EXPECT_NE(findShowing(dump["tree"], "Offline: the records of this device"), nullptr);
    EXPECT_NE(findShowing(dump["tree"], "No scores yet"), nullptr);
}

TEST_F(RankedPlayRun, LogInAsksForANameWhenNobodyIsSignedIn) {
    const std::vector<std::string> args = {"--headless", "--start", "result-classic:1,100,5,2,1,5000",
                                           "--data-dir", data(),    "--tree"};
    const std::string dump = dir.file("result.json");
    writeFile(dir.file("result.txt"), "frames 90\ndump " + dump + "\n");
    std::vector<std::string> first = args;
    first.insert(first.end(), {"--script", dir.file("result.txt")});
    // This run serves to find the button. `result` below must outlive `logIn`, which points into
    // it.
    ASSERT_EQ(runOvivolley(first).status, 0);
    const Json::Value result = parseJson(readFile(dump));
    const Json::Value* logIn = findShowing(result["tree"], "Log In");
    ASSERT_NE(logIn, nullptr);
    writeFile(dir.file("login.txt"), "frames 90\ntap " + coordinates(centreOf(*logIn)) +
                                         "\nframes 10\ndump " + dump + "\nscreenshot " +
                                         dir.file("sign-in.png") + "\n");
    std::vector<std::string> second = args;
    second.insert(second.end(), {"--script", dir.file("login.txt")});
    const RunResult run = runOvivolley(second);
    ASSERT_EQ(run.status, 0) << run.errorOutput;
    keep("sign-in.png");
    const Json::Value asked = parseJson(readFile(dump));
    EXPECT_NE(findShowing(asked["tree"], "Your name on the boards"), nullptr);
    // Being asked is not being signed in: the script enters no name, so the flag stays false and
    // no player.json may appear.
    EXPECT_FALSE(asked["globals"]["isAuthenticatePlayer"].asBool());
    EXPECT_FALSE(fs::exists(data("player.json")));
}

TEST_F(RankedPlayRun, ABadPlayerNameIsABadCommandLine) {
    const RunResult result = runOvivolley({"--headless", "--player-name", "x!", "--data-dir", data()});
    // The status alone could come from another bad argument; the option's name in the error output
    // ties it to this one.
    EXPECT_EQ(result.status, 2);
    EXPECT_NE(result.errorOutput.find("--player-name"), std::string::npos) << result.errorOutput;
}

// The first game may start before its ticket has come (then it is unranked); the second is
// ranked, and its replay leaves the outbox only once the service has answered for it.
TEST_F(RankedPlayRun, ARankedGameIsHandedToTheService) {
    const RunResult result = runOvivolley({"--headless", "--start", "classic:1", "--autoplay", "--bot-frames",
                                           "600", "--games", "2", "--skip-guide", "--player-name", "Egg Head",
                                           "--data-dir", data(), "--log-level", "info"});
    ASSERT_EQ(result.status, 0) << result.errorOutput;
    size_t waiting = 0, answered = 0;
    for (const auto& entry : fs::directory_iterator(data("outbox"))) {
        const std::string name = entry.path().filename().string();
        // The size check keeps the subtraction from wrapping below zero and asks for something
        // before the suffix: "a.replay" counts, a bare ".replay" does not.
        waiting += name.size() > 7 && name.compare(name.size() - 7, 7, ".replay") == 0;
        answered += name.find(".rejected.reason") != std::string::npos;
    }
    EXPECT_EQ(waiting, 0u) << result.errorOutput;
    const bool taken = result.errorOutput.find("ranked play: game ") != std::string::npos;
    // An empty outbox would also pass if no replay had ever been put there, so a sign of an answer
    // is needed too: the log line for a game, or exactly one rejection file. The test is about the
    // handover, so either will do.
    EXPECT_TRUE(taken || answered == 1) << result.errorOutput;
}

}  // namespace
}  // namespace e2e
