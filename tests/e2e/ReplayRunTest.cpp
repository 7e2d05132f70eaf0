#include <gtest/gtest.h>
#include <json/value.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "OvivolleyRun.h"

// Games recorded by the real program and judged by it headless (`--replay FILE --verify`): a
// player's game through the menu and bot games verify as accepted; a file changed in any of the
// ways a forger or a broken upload would change it gets its named verdict.
namespace e2e {
namespace {

struct Verified {
    int status = -1;
    Json::Value line;
    std::string errorOutput;
};

Verified verify(const std::string& replayFile, const std::vector<std::string>& extra = {}) {
    std::vector<std::string> args{"--headless", "--replay", replayFile, "--verify"};
    args.insert(args.end(), extra.begin(), extra.end());
    const RunResult run = runOvivolley(args);
    Verified v;
    v.status = run.status;
    v.errorOutput = run.errorOutput;
    // Exactly one line on standard output, the verdict.
    EXPECT_EQ(std::count(run.output.begin(), run.output.end(), '\n'), 1) << run.output;
    v.line = parseJson(run.output);
    return v;
}

// The header line with one field's text replaced (the field must be there).
std::string withHeaderText(const std::string& replay, const std::string& from, const std::string& to) {
    std::vector<std::string> lines = linesOf(replay);
    const size_t at = lines[0].find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) lines[0].replace(at, from.size(), to);
    return joined(lines);
}

class ReplayRun : public ::testing::Test {
protected:
    std::string path(const std::string& name) const { return dir.file(name); }
    // A player's game from the splash: the menu's CLASSIC, the Normal row, PLAY GAME, a few
    // shots by the bot (its touches enter as a finger's do), a drag by hand, then the grid sinks
    // to the result. The design points are the menu's on a 360 × 640 frame.
    std::string recordMenuGame() {
        writeFile(path("menu.txt"),
                  "frames 30\nwait 4\ntap 160 323\nframes 3\nwait 1\ntap 65 314\nframes 3\ntap 160 202\n"
                  "frames 3\nwait 1.5\nautoplay on\nframes 1500\nautoplay off\ndrag 160 300 100 350 0.5\n"
                  "wait 250\ndump " +
                      path("end.json") + "\n");
        const RunResult run = runOvivolley({"--headless", "--script", path("menu.txt"), "--data-dir",
                                            path("data"), "--no-service", "--record", path("menu.replay")});
        EXPECT_EQ(run.status, 0) << run.errorOutput;
        EXPECT_EQ(readJson(path("end.json"))["scenes"], parseJson(R"(["EndlessResultScene"])"));
        return readFile(path("menu.replay"));
    }
    TempDir dir;
};

TEST_F(ReplayRun, APlayersGameThroughTheMenuReplaysToItsScore) {
    const std::string replay = recordMenuGame();
    const Json::Value header = parseJson(linesOf(replay)[0]);
    EXPECT_EQ(header["format"].asString(), "ovivolley-replay");
    EXPECT_EQ(header["mode"].asInt(), 0);
    EXPECT_EQ(header["skill"].asInt(), 2);
    EXPECT_EQ(header["ticket"].asString(), "");
    EXPECT_EQ(header["start"]["fade"].asDouble(), 1.0) << "the menu fades into the game";
    EXPECT_GT(header["claimed"].asInt64(), 0);
    EXPECT_EQ(header["screen"], parseJson("[360,640]"));
    EXPECT_NE(replay.find("d0 "), std::string::npos) << "the hand's drag is in it";
    EXPECT_NE(replay.find("d13 "), std::string::npos) << "the bot's presses are in it";

    const Verified v = verify(path("menu.replay"));
    EXPECT_EQ(v.status, 0) << v.errorOutput;
    EXPECT_EQ(v.line["verdict"].asString(), "accepted");
    EXPECT_EQ(v.line["mode"].asInt(), 0);
    EXPECT_EQ(v.line["skill"].asInt(), 2);
    EXPECT_EQ(v.line["score"].asInt64(), header["claimed"].asInt64());
    EXPECT_EQ(v.line["frames"].asInt64(), header["frames"].asInt64());

    // Each change a forger or a broken upload makes has its own verdict, and none exits 0.
    const std::vector<std::string> lines = linesOf(replay);
    const std::string claimed = "\"claimed\":" + header["claimed"].asString();
    std::vector<std::string> moved = lines;
    size_t botPress = 0;
    for (size_t i = lines.size() / 2; i < lines.size() && !botPress; ++i)
        if (lines[i].find("d13 ") != std::string::npos) botPress = i;
    ASSERT_GT(botPress, 0u);
    // The press lands 40 layer units to the side: another shot, another game.
    const size_t x = moved[botPress].find(' ') + 1;
    const size_t xEnd = moved[botPress].find(' ', x);
    moved[botPress].replace(x, xEnd - x,
                            std::to_string(std::stoi(moved[botPress].substr(x, xEnd - x)) + 160));
    std::vector<std::string> earlyEnd(lines.begin(), lines.begin() + static_cast<long>(lines.size() / 2));
    const long frames = header["frames"].asInt64();
    long frameAtCut = 0;
    for (size_t i = 1; i < earlyEnd.size(); ++i) frameAtCut += std::stol(earlyEnd[i]);
    earlyEnd.push_back("0x");
    const struct {
        const char* name;
        std::string text;
        std::vector<std::string> extra;
        const char* verdict;
    } forged[] = {
        {"a higher claim",
         withHeaderText(replay, claimed, "\"claimed\":" + std::to_string(header["claimed"].asInt64() + 10)),
         {},
         "different result"},
        {"an input moved", joined(moved), {}, "different result"},
        {"another rules version",
         withHeaderText(replay, "\"rules\":2", "\"rules\":99"),
         {},
         "unknown rules version"},
        {"another pack",
         withHeaderText(replay, header["pack"].asString(), std::string(64, '0')),
         {},
         "unknown pack"},
        {"more frames than allowed", replay, {"--max-frames", std::to_string(frames - 1)}, "too many frames"},
        {"cut short in the middle", replay.substr(0, replay.size() / 2), {}, "malformed"},
        {"inputs that end before the game",
         withHeaderText(joined(earlyEnd), "\"frames\":" + std::to_string(frames),
                        "\"frames\":" + std::to_string(frameAtCut)),
         {},
         "unfinished"},
    };
    for (const auto& f : forged) {
        writeFile(path("forged.replay"), f.text);
        const Verified judged = verify(path("forged.replay"), f.extra);
        EXPECT_EQ(judged.status, 1) << f.name << ": " << judged.errorOutput;
        EXPECT_EQ(judged.line["verdict"].asString(), f.verdict)
            << f.name << ": " << judged.line.toStyledString();
    }
}

// The bot's games (a Classic one where the bot lets go after 2400 frames and the grid sinks, and a
// Time Trial it clears) record as they play and verify; the verifier needs no host, no service and
// no data dir of the player's.
TEST_F(ReplayRun, BotGamesOfBothModesVerify) {
    for (const std::string start : {"classic:1", "timetrial:1"}) {
        std::filesystem::remove_all(path("data"));
        std::vector<std::string> args{
            "--headless",   "--start",    start,        "--autoplay", "--games",         "1",
            "--no-service", "--data-dir", path("data"), "--record",   path("bot.replay")};
        if (start == "classic:1") args.insert(args.end(), {"--bot-frames", "2400"});
        const RunResult run = runOvivolley(args);
        ASSERT_EQ(run.status, 0) << run.errorOutput;
        const Json::Value header = parseJson(linesOf(readFile(path("bot.replay")))[0]);
        EXPECT_GT(header["frames"].asInt64(), 2000) << start;
        const Verified v = verify(path("bot.replay"));
        EXPECT_EQ(v.status, 0) << start << ": " << v.errorOutput;
        EXPECT_EQ(v.line["verdict"].asString(), "accepted") << start;
        const char* result = start == "classic:1" ? "score" : "milliseconds";
        EXPECT_EQ(v.line[result].asInt64(), header["claimed"].asInt64()) << start;
    }
}

// The release build (when it is built) judges a recording of this build as this build does.
TEST_F(ReplayRun, TheReleaseBuildAgreesWithThisOne) {
    const std::string release = OVIVOLLEY_RELEASE_BINARY;
    if (!std::filesystem::exists(release)) GTEST_SKIP() << "no release build at " << release;
    const RunResult run =
        runOvivolley({"--headless", "--start", "classic:3", "--autoplay", "--bot-frames", "1800", "--games",
                      "1", "--no-service", "--data-dir", path("data"), "--record", path("bot.replay")});
    ASSERT_EQ(run.status, 0) << run.errorOutput;
    const std::string command = "SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy '" + release +
                                "' --headless --replay '" + path("bot.replay") + "' --verify";
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string output;
    char buffer[512];
    while (size_t got = fread(buffer, 1, sizeof buffer, pipe)) output.append(buffer, got);
    const int status = pclose(pipe);
    EXPECT_EQ(status, 0) << output;
    EXPECT_EQ(parseJson(output)["verdict"].asString(), "accepted") << output;
    EXPECT_EQ(parseJson(output)["score"], verify(path("bot.replay")).line["score"]);
}

}  // namespace
}  // namespace e2e
