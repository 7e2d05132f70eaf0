/*
 * Feeds five texts that hold terminal control bytes to the script and settings parsers and checks
 * that their errors and warnings quote them escaped.
 */
#include <gtest/gtest.h>

#include "desktop/driver/ProgramSettings.h"
#include "desktop/driver/ScriptParser.h"

namespace driver {
namespace {

// What a script or a settings file holds reaches the messages escaped, wherever it is quoted.
TEST(EscapedMessages, ScriptAndSettingsMessagesCarryNoControlBytes) {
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
        // The cast matters where char is signed: a byte from 0x80 up would turn negative and fail
        // as if it were a control byte.
        for (char c : message) EXPECT_GE(static_cast<unsigned char>(c), 0x20);
        EXPECT_NE(message.find("\\x1b[31mred"), std::string::npos);
    }
}

}  // namespace
}  // namespace driver
