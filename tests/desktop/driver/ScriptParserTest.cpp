/*
 * Runs script text through parseScript and checks the commands or the error that come back. Each
 * line gives at most one command; blank lines and comments give none but still count in the line
 * numbers. Times in seconds arrive as whole frames, 60 to the second. One bad line empties the
 * whole command list, so a caller gets either a complete script or an error that names the file
 * and the line.
 */
#include <gtest/gtest.h>

#include "desktop/driver/ScriptParser.h"

namespace driver {
namespace {

using Kind = ScriptCommand::Kind;

// Parses a single line as a whole script. It returns a value, so it cannot use the ASSERT macros;
// with no command it hands back a default one, which keeps the caller from reading past the end of
// an empty list.
ScriptCommand parseOne(const std::string& line) {
    const ScriptParseResult result = parseScript(line + "\n", "t.txt");
    EXPECT_TRUE(result.ok()) << result.error;
    EXPECT_EQ(result.commands.size(), 1u);
    return result.commands.empty() ? ScriptCommand{} : result.commands[0];
}

TEST(ScriptParser, GoodLines) {
    // The expected result of one line. Fields that a command does not use are expected to be 0, so
    // a value that lands in the wrong field is noticed.
    struct Case {
        std::string line;
        Kind kind;
        long frames;
        double x1, y1, x2, y2;
    };
    // Both wait and drag turn seconds into frames: the drag of 0.5 seconds takes 0.5 × 60 = 30.
    // Coordinates may be negative, fractional or in exponent form, and blanks or tabs around the
    // words do not matter.
    const std::vector<Case> cases = {
        {"wait 1", Kind::WAIT, 60, 0, 0, 0, 0},
        {"wait 0.51", Kind::WAIT, 31, 0, 0, 0, 0},  // 30.6 rounds up
        {"wait 0", Kind::WAIT, 0, 0, 0, 0, 0},
        {"frames 7", Kind::FRAMES, 7, 0, 0, 0, 0},
        {"tap 160 240.5", Kind::TAP, 0, 160, 240.5, 0, 0},
        {"  down\t-3 1e2  ", Kind::DOWN, 0, -3, 100, 0, 0},
        {"move 1 2", Kind::MOVE, 0, 1, 2, 0, 0},
        {"up 0 0", Kind::UP, 0, 0, 0, 0, 0},
        {"drag 10 20 30 40 0.5", Kind::DRAG, 30, 10, 20, 30, 40},
        {"quit", Kind::QUIT, 0, 0, 0, 0, 0},
        {"background", Kind::BACKGROUND, 0, 0, 0, 0, 0},
        {"foreground", Kind::FOREGROUND, 0, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const ScriptCommand command = parseOne(c.line);
        EXPECT_EQ(command.kind, c.kind);
        EXPECT_EQ(command.frames, c.frames);
        EXPECT_DOUBLE_EQ(command.x1, c.x1);
        EXPECT_DOUBLE_EQ(command.y1, c.y1);
        EXPECT_DOUBLE_EQ(command.x2, c.x2);
        EXPECT_DOUBLE_EQ(command.y2, c.y2);
    }
}

TEST(ScriptParser, AutoplayOnAndOff) {
    EXPECT_TRUE(parseOne("autoplay on").on);
    EXPECT_EQ(parseOne("autoplay on").kind, Kind::AUTOPLAY);
    EXPECT_FALSE(parseOne("autoplay off").on);
}

TEST(ScriptParser, EventPayloadIsTheRestOfTheLineAsWritten) {
    // Blanks before and after the payload are dropped, but the two spaces inside it stay, so the
    // text is not split into words and joined again.
    const ScriptCommand withJson = parseOne("event 4   {\"baseUrl\": \"x\",  \"listApps\": []}  ");
    EXPECT_EQ(withJson.kind, Kind::EVENT);
    EXPECT_EQ(withJson.eventId, 4);
    EXPECT_EQ(withJson.payload, "{\"baseUrl\": \"x\",  \"listApps\": []}");

    // A # starts a comment only at the start of a line; here it belongs to the payload.
    const ScriptCommand hash = parseOne("event 1 # not a comment");
    EXPECT_EQ(hash.payload, "# not a comment");

    const ScriptCommand bare = parseOne("event 18");
    EXPECT_EQ(bare.eventId, 18);
    // No payload is different from an empty one, so the field must hold no value at all.
    EXPECT_FALSE(bare.payload.has_value());
}

TEST(ScriptParser, FilesCommentsBlankLinesAndLineNumbers) {
    const ScriptParseResult result = parseScript(
        "# a replay\r\n\r\n   \nscreenshot out/a.PNG\r\n  # indented comment\ndump d.json", "t.txt");
    ASSERT_TRUE(result.ok()) << result.error;
    ASSERT_EQ(result.commands.size(), 2u);
    EXPECT_EQ(result.commands[0].kind, Kind::SCREENSHOT);
    EXPECT_EQ(result.commands[0].file, "out/a.PNG");
    EXPECT_EQ(result.commands[0].line, 4);
    EXPECT_EQ(result.commands[1].kind, Kind::DUMP);
    EXPECT_EQ(result.commands[1].file, "d.json");  // no final newline
    EXPECT_EQ(result.commands[1].line, 6);
}

TEST(ScriptParser, BadLinesNameTheirLine) {
    // Numbers must use up their whole word, so 1s fails, and nan, inf and 1e9 are refused although
    // a number parser may accept them. Commands are case-sensitive. The last text gives its
    // length, 8, to carry the NUL and what follows it.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"jump 1 2", "t.txt:1: unknown command 'jump'"},
        {"Tap 1 2", "t.txt:1: unknown command 'Tap'"},
        {"wait", "t.txt:1: wants 'wait SECONDS'"},
        {"wait -1", "t.txt:1: '-1' is not a number of seconds"},
        {"wait nan", "'nan' is not a number of seconds"},
        {"wait inf", "'inf' is not a number of seconds"},
        {"wait 1e9", "'1e9' is not a number of seconds"},
        {"wait 1s", "'1s' is not a number of seconds"},
        {"frames 1.5", "'1.5' is not a whole number of frames"},
        {"frames -1", "'-1' is not a whole number of frames"},
        {"tap 1", "wants 'tap X Y'"},
        {"tap 1 2 3", "wants 'tap X Y'"},
        {"tap x 2", "'x' is not a coordinate"},
        {"move 1 1e300", "'1e300' is not a coordinate"},
        {"drag 1 2 3 4", "wants 'drag X1 Y1 X2 Y2 SECONDS'"},
        {"drag 1 2 3 4 -1", "is not a number of seconds"},
        {"event", "wants 'event ID [PAYLOAD...]'"},
        {"event abc", "'abc' is not an event id"},
        {"event 99999999999", "is not an event id"},
        {"screenshot a.jpg", "wants a file name ending in .png"},
        {"screenshot .png", "wants a file name ending in .png"},
        {"screenshot", "wants 'screenshot FILE.png'"},
        {"dump a b.json", "wants 'dump FILE.json'"},
        {"dump a.txt", "ending in .json"},
        {"quit now", "wants 'quit'"},
        {"background 5", "wants 'background'"},
        {"foreground now", "wants 'foreground'"},
        {"autoplay", "wants 'autoplay on|off'"},
        {"autoplay yes", "wants 'autoplay on' or 'autoplay off'"},
        {std::string("tap 1\0 2", 8), "holds a NUL byte"},
    };
    for (const auto& [line, message] : cases) {
        SCOPED_TRACE(line);
        const ScriptParseResult result = parseScript(line, "t.txt");
        ASSERT_FALSE(result.ok());
        EXPECT_TRUE(result.commands.empty());
        EXPECT_NE(result.error.find(message), std::string::npos) << result.error;
    }
}

TEST(ScriptParser, TheFirstBadLineStopsTheWholeScript) {
    const ScriptParseResult result = parseScript("wait 1\n# fine\ntap 1 2\nbogus\ntap nope\n", "s.txt");
    ASSERT_FALSE(result.ok());
    EXPECT_TRUE(result.commands.empty()) << "nothing may run from a bad script";
    EXPECT_EQ(result.error.rfind("s.txt:4: ", 0), 0u) << result.error;
    EXPECT_NE(result.error.find("'bogus'"), std::string::npos);
}

TEST(ScriptParser, UnreadableFilesAreErrors) {
    EXPECT_NE(
        loadScript("/nonexistent/script.txt").error.find("cannot read script '/nonexistent/script.txt'"),
        std::string::npos);
    // A directory can often be opened like a file, and only reading it fails, so a check of the
    // opening alone would not catch this.
    EXPECT_FALSE(loadScript("/tmp").ok());  // a directory
}

}  // namespace
}  // namespace driver
