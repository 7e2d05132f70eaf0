#include <gtest/gtest.h>

#include "service/ShownText.h"

namespace service {
namespace {

TEST(ShownText, KeepsPrintableAsciiAndEscapesEveryOtherByte) {
    const struct {
        std::string text;
        size_t max;
        const char* shown;
    } cases[] = {
        {"uuid", 32, "uuid"},
        {"\xff\xc3", 32, "\\xFF\\xC3"},        // bytes that are no UTF-8 text
        {"caf\xc3\xa9", 32, "caf\\xC3\\xA9"},  // text, but not ASCII
        {std::string("a\0b\n\x7f", 5), 32, "a\\x00b\\x0A\\x7F"},
        {std::string(40, 'k'), 32, "kkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkk..."},
        {"\xe1\xba\xa1\xe1\xba\xa1", 4, "\\xE1\\xBA\\xA1\\xE1..."},  // cut inside a character
        {"", 32, ""},
    };
    for (const auto& c : cases) EXPECT_EQ(shownText(c.text, c.max), c.shown) << c.shown;
}

}  // namespace
}  // namespace service
