/*
 * Checks printable on its own, with pairs of raw and shown text, and then through the script and
 * settings parsers, whose messages must quote foreign text in its escaped form. Valid UTF-8 and
 * backslashes pass unchanged; control bytes and broken sequences become \x and two hex digits,
 * byte by byte.
 */
#include <gtest/gtest.h>

#include "desktop/driver/PrintableText.h"
#include "desktop/driver/ProgramSettings.h"
#include "desktop/driver/ScriptParser.h"

namespace driver {
namespace {

TEST(PrintableText, ControlBytesAndBrokenUtf8AreEscapedAndTextStays) {
    // The NUL case gives its length, 4, as the text would otherwise end before the NUL. Some
    // literals are split because a hex escape takes in the hex digits after it: \x9b31 would be
    // one escape.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"plain text, 'quoted' \\ too", "plain text, 'quoted' \\ too"},
        {"\x1b[2J\x1b]0;owned\x07", "\\x1b[2J\\x1b]0;owned\\x07"},
        {"two\nlines\r\t", "two\\x0alines\\x0d\\x09"},
        {std::string("nul\0", 4) + "\x7f", "nul\\x00\\x7f"},
        {"caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\xa5\x9a",
         "caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\xa5\x9a"},  // UTF-8 stays
        {"\x9b"
         "31m",
         "\\x9b31m"},  // an 8-bit CSI
        {"\xc2\x9b"
         "31m",
         "\\xc2\\x9b31m"},                    // C1 written as UTF-8
        {"\xc3", "\\xc3"},                    // cut short
        {"\xe0\x80\xaf", "\\xe0\\x80\\xaf"},  // overlong
        {"\xed\xa0\x80", "\\xed\\xa0\\x80"},  // a surrogate
    };
    for (const auto& [text, shown] : cases) {
        EXPECT_EQ(printable(text), shown);
        // This holds because backslashes are left alone: an escape from the first pass is plain
        // ASCII to the second.
        EXPECT_EQ(printable(printable(text)), printable(text)) << "escaping twice changes nothing";
    }
}

// What a script or a settings file holds reaches the messages escaped, wherever it is quoted.
TEST(PrintableText, ScriptAndSettingsMessagesCarryNoControlBytes) {
    const std::string evil = "\x1b[31mred\x1b[0m\x07";
    const std::vector<std::string> messages = {
        parseScript("jump" + evil + " 1\n", "s.txt").error,
        parseScript("tap " + evil + " 2\n", "s.txt").error,
        parseScript("key " + evil + "\n", "s.txt").error,
        parseProgramSettings("{\"" + evil + "\": 1}", "c.json").warnings.at(0),
        parseProgramSettings("{\"keys\": {\"" + evil + "\": [\"A\"]}}", "c.json").warnings.at(0),
    };
    for (const std::string& message : messages) {
        SCOPED_TRACE(message);
        ASSERT_FALSE(message.empty());
        for (char c : message) EXPECT_GE(static_cast<unsigned char>(c), 0x20);
        EXPECT_NE(message.find("\\x1b[31mred"), std::string::npos);
    }
}

}  // namespace
}  // namespace driver
