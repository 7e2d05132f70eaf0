/*
 * Covers the conversions between numbers and text, the small predicates around them and the random
 * helpers. The cases sit mostly at the edges: group borders, the largest int and long, null
 * against empty text, and equal range ends.
 */
#include <gtest/gtest.h>

#include <climits>

#include "game/app/GameUtils.h"

namespace {

// The row 1005000 shows that inner groups keep their leading zeros. The LONG_MAX text assumes a
// 64-bit long.
TEST(ConvertNumberToString, GroupsThousandsWithCommas) {
    const std::pair<long, const char*> cases[] = {
        {0, "0"},
        {999, "999"},
        {1000, "1,000"},
        {1005000, "1,005,000"},
        {1234567, "1,234,567"},
        {1000000000, "1,000,000,000"},
        {2147483647, "2,147,483,647"},
        {LONG_MAX, "9,223,372,036,854,775,807"},
    };
    for (const auto& [n, text] : cases) EXPECT_EQ(GameUtils::convertNumberToString(n), text) << n;
}

// One foreign character turns the whole result into 0, so 0 can mean either a real zero or
// unusable text. Leading zeros do not bring on saturation.
TEST(ConvertStringToUInt, DigitsOnlyElseZero) {
    const std::pair<const char*, int> cases[] = {
        {"", 0},
        {"007", 7},
        {"12a", 0},
        {"-5", 0},
        {"123456", 123456},
        {"2147483647", INT_MAX},
        // Past INT_MAX the value saturates instead of overflowing.
        {"2147483648", INT_MAX},
        {"99999999999999999999", INT_MAX},
        {"00000000000000000042", 42},
    };
    for (const auto& [text, value] : cases)
        EXPECT_EQ(GameUtils::convertStringToUInt(std::string(text)), value) << text;
    EXPECT_EQ(GameUtils::convertStringToUInt(static_cast<const char*>(nullptr)), 0);
    // The literal is split because "\02" would be read as one octal escape, and the length 3 keeps
    // the embedded NUL in the string.
    EXPECT_EQ(GameUtils::convertStringToUInt(std::string("1\0"
                                                         "2",
                                                         3)),
              0);
}

TEST(NumberStrings, EmptyIsANumberStringButNullIsNot) {
    EXPECT_TRUE(GameUtils::isNumberString(""));
    EXPECT_FALSE(GameUtils::isNumberString(nullptr));
    EXPECT_FALSE(GameUtils::isNumberString("1 2"));
    EXPECT_TRUE(GameUtils::isNullOrEmptyString(nullptr));
    EXPECT_TRUE(GameUtils::isNullOrEmptyString(""));
    EXPECT_FALSE(GameUtils::isNullOrEmptyString(" "));
    EXPECT_TRUE(GameUtils::checkIsIndexInList(3, {1, 3}));
    EXPECT_FALSE(GameUtils::checkIsIndexInList(2, {}));
}

// Equal ends return that value. Otherwise the lower end can occur and the upper cannot, for ints
// and floats alike.
TEST(Random, StaysInItsHalfOpenRange) {
    srand48(7);
    EXPECT_EQ(GameUtils::getRandomNumber(5, 5), 5);
    bool seen[3] = {};
    for (int i = 0; i < 2000; ++i) {
        int n = GameUtils::getRandomNumber(0, 3);
        // These bounds are asserted before n is used as an index into seen.
        ASSERT_GE(n, 0);
        ASSERT_LT(n, 3);
        seen[n] = true;
        float f = GameUtils::fgRangeRand(-4.0f, 1.0f);
        ASSERT_GE(f, -4.0f);
        ASSERT_LT(f, 1.0f);
    }
    EXPECT_TRUE(seen[0] && seen[1] && seen[2]);
}

}  // namespace
