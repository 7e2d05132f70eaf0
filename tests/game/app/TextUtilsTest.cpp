/*
 * Exercises the free text functions: printf-style formatting, splitting, replacing, trimming and
 * the number check. They keep no state, so each row stands alone.
 */
#include <gtest/gtest.h>

#include "game/app/TextUtils.h"

namespace {

// Handing over the null through a function keeps a literal null format out of the call, which
// compile-time format checks may reject.
const char* noFormat() {
    return nullptr;
}

TEST(Format, ReturnsTheWholeTextPastTheFirstBuffer) {
    const std::string long300(300, 'x');
    EXPECT_EQ(format("%s|%d", long300.c_str(), 42), long300 + "|42");
    // With its terminator this text takes 257 bytes, so a buffer of 256 would be one short.
    const std::string exactly256(256, 'y');
    EXPECT_EQ(format("%s", exactly256.c_str()), exactly256);
    const std::string huge(5000, 'z');
    EXPECT_EQ(format("<%s>", huge.c_str()).size(), 5002u);
}

TEST(Format, NullFormatGivesEmptyText) {
    EXPECT_EQ(format(noFormat()), "");
}

struct TokenizeCase {
    const char* text;
    const char* separators;
    std::vector<std::string> pieces;
};

// The separators are a set of single characters, so " ;" splits at either one. A text of
// separators alone yields no pieces at all, so callers cannot count on a first element.
TEST(Tokenize, DropsEmptyPiecesExceptForAnEmptyText) {
    const TokenizeCase cases[] = {
        {"a,,b,", ",", {"a", "b"}},
        {"", ",", {""}},
        {",,", ",", {}},
        {",a", ",", {"a"}},
        {"10+marker", "+", {"10", "marker"}},
        {"a b;c", " ;", {"a", "b", "c"}},
        {"plain", ",", {"plain"}},
        {"1++2", "+", {"1", "2"}},
    };
    for (const TokenizeCase& c : cases)
        EXPECT_EQ(tokenize(c.text, c.separators), c.pieces) << '"' << c.text << '"';
}

// The search resumes behind the inserted text: three letters become 3 × 2 = 6, where searching
// again would never end.
TEST(ReplaceAll, NeverSearchesReplacedText) {
    EXPECT_EQ(ReplaceAll("aaa", "a", "aa"), "aaaaaa");
    EXPECT_EQ(ReplaceAll("abcabc", "bc", ""), "aa");
    EXPECT_EQ(ReplaceAll("xyz", "q", "r"), "xyz");
    EXPECT_EQ(ReplaceAll("abc", "", "-"), "abc");  // an empty pattern must not loop forever
}

TEST(Trim, CutsOnlyTheEnds) {
    EXPECT_EQ(trim("  a b  ", " "), "a b");
    EXPECT_EQ(trim("xxyxx", "x"), "y");
    EXPECT_EQ(trim("    ", " "), "");
    EXPECT_EQ(trim("", " "), "");
    EXPECT_EQ(trim("-+a+-", "+-"), "a");
}

// A lone minus passes and empty text fails, whereas GameUtils::isNumberString accepts empty text.
TEST(IsNumber, AllowsALeadingMinusOnly) {
    const std::pair<const char*, bool> cases[] = {
        {"0", true}, {"123", true},  {"-5", true},   {"-", true},
        {"", false}, {"1-2", false}, {"12a", false}, {" 1", false},
    };
    for (const auto& [text, expected] : cases) EXPECT_EQ(is_number(text), expected) << '"' << text << '"';
}

}  // namespace
