/*
 * Feeds printable() a table of byte strings and captures what log() writes to standard error, to
 * check that control bytes and malformed UTF-8 come out as visible \xNN text.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/PrintableText.h"

namespace engine {
namespace {

TEST(PrintableText, ControlBytesAndBrokenUtf8AreEscapedAndTextStays) {
    // The nul case passes its length so the zero byte is kept. Literals such as "\x9b" "31m" are
    // split because a hex escape would swallow the digits after it.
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
        // This holds because a backslash passes through unchanged.
        EXPECT_EQ(printable(printable(text)), printable(text)) << "escaping twice changes nothing";
    }
}

TEST(PrintableText, EveryLineOnStandardErrorIsEscaped) {
    ::testing::internal::CaptureStderr();
    // Only the line's own final newline stays real.
    log("cannot read '%s'", "/tmp/\x1b[2Jdata\nfake line");
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "cannot read '/tmp/\\x1b[2Jdata\\x0afake line'\n");
}

}  // namespace
}  // namespace engine
