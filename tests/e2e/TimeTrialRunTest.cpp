#include <gtest/gtest.h>
#include <json/value.h>

#include <sstream>

#include "OvivolleyRun.h"
#include "engine/platform/ImageDecoder.h"

namespace e2e {
namespace {

// The bot plays a Hard level to the end through the real program: the field is cleared within
// the frame limit, every shot keeps the play field's invariants (a broken one fails the run),
// the cleared picture is on screen and the result scene follows.
TEST(TimeTrialRun, TheBotClearsAHardLevel) {
    TempDir dir;
    constexpr int kChecks = 200, kFramesPerCheck = 60;  // 200 s of play at most
    std::string script = "frames 30\nscreenshot " + dir.file("slide_in.png") + "\n";
    for (int i = 0; i < kChecks; ++i)
        script += "frames " + std::to_string(kFramesPerCheck) + "\ndump " + dir.file("d" + std::to_string(i) + ".json") +
                  "\n";
    writeFile(dir.file("script.txt"), script);
    const RunResult result = runOvivolley({"--headless", "--start", "timetrial:3", "--autoplay", "--seed", "7",
                                           "--script", dir.file("script.txt"), "--data-dir", dir.file("data")});
    ASSERT_EQ(result.status, 0) << result.errorOutput;
    EXPECT_EQ(result.errorOutput.find("missing picture"), std::string::npos) << result.errorOutput;

    Json::Value finished;
    bool handedOver = false;
    int lastRowsCleared = -1;
    for (int i = 0; i < kChecks && !handedOver; ++i) {
        const Json::Value dump = parseJson(readFile(dir.file("d" + std::to_string(i) + ".json")));
        const Json::Value& scenes = dump["scenes"];
        if (scenes.size() == 1 && scenes[0].asString() == "TimeTrialResultScene") {
            handedOver = true;
            break;
        }
        const Json::Value& play = dump["play"];
        ASSERT_TRUE(play.isObject()) << dump["frame"].asInt();
        EXPECT_EQ(play["totalRows"].asInt(), 15);
        EXPECT_EQ(play["totalEggs"].asInt(), 133);
        EXPECT_LE(play["rowsLaid"].asInt(), 16) << "the ceiling is the last row";
        EXPECT_GE(play["rowsCleared"].asInt(), lastRowsCleared) << "the grid only comes down by rows";
        lastRowsCleared = play["rowsCleared"].asInt();
        if (play["isFinished"].asBool() && finished.isNull()) finished = play;
    }
    ASSERT_FALSE(finished.isNull()) << "the field was never cleared";
    EXPECT_TRUE(handedOver);
    EXPECT_EQ(finished["progress"].asFloat(), 100.0f);
    EXPECT_GT(finished["eggsBroken"].asInt(), 133 / 2);
    EXPECT_GE(finished["rowsCleared"].asInt(), 10);
    for (const Json::Value& egg : finished["eggs"]) EXPECT_FALSE(egg["visible"].asBool() && egg["opacity"].asInt() == 255);

    // The slide-in is a real picture of the play screen, not an empty frame.
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;
    const std::string bytes = readFile(dir.file("slide_in.png"));
    ASSERT_TRUE(engine::decodePicture(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), width, height,
                                           rgba));
    ASSERT_GT(width * height, 0);
    size_t differing = 0;
    for (size_t at = 4; at + 4 <= rgba.size(); at += 4 * 97)
        if (rgba[at] != rgba[0] || rgba[at + 1] != rgba[1] || rgba[at + 2] != rgba[2]) ++differing;
    EXPECT_GT(differing, 100u);
}

}  // namespace
}  // namespace e2e
