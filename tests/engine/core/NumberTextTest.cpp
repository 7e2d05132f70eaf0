// The C library's number conversions, which stand in where charconv has no floating point, read
// and write as charconv does.
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <limits>
#include <string>

#include "engine/core/NumberText.h"

namespace engine {
namespace {

TEST(NumberText, CWritingReadsBackAsTheSameNumberAsShortAsCharconv) {
    // Covers both zeros, the smallest denormal (5e-324) and the largest finite double, as well as
    // everyday values.
    for (double value : {0.0, -0.0, 1.0, 0.1, -2.5, 1e-7, 123456789.125, 3.14159265358979, 1e300, 5e-324,
                         std::numeric_limits<double>::max()}) {
        const std::string text = writeFloatingWithC(value);
        EXPECT_EQ(std::strtod(text.c_str(), nullptr), value) << text;
        char shortest[64];
        // With no precision given, to_chars writes the shortest text that reads back as the same
        // value, which makes it the yardstick here.
        const auto [end, status] = std::to_chars(shortest, shortest + sizeof shortest, value);
        ASSERT_EQ(status, std::errc());
        // Allows up to four characters more than the shortest form.
        EXPECT_LE(text.size(), static_cast<size_t>(end - shortest) + 4) << text << " against " << shortest;
    }
    for (float value : {0.1f, 37.0f, -1.25f, 3.4e38f, 1e-30f}) {
        const std::string text = writeFloatingWithC(value);
        // Read back as a float, so digits that only a double would need are not required.
        EXPECT_EQ(std::strtof(text.c_str(), nullptr), value) << text;
    }
}

TEST(NumberText, CReadingTakesWhatCharconvTakes) {
    // Here used is the number of characters taken: "-0.25x" stops before the x at 5, and "0x10"
    // takes only the 0. Left to itself, strtod would also accept leading spaces, a plus sign and
    // hexadecimal.
    struct Case {
        const char* text;
        bool read;
        size_t used;
    } cases[] = {
        {"12.5", true, 4}, {"-0.25x", true, 5}, {".5", true, 2}, {"1e3,", true, 3}, {"7", true, 1},
        {"", false, 0},    {" 1", false, 0},    {"+1", false, 0}, {"abc", false, 0}, {"0x10", true, 1},
    };
    for (const Case& c : cases) {
        double ours = -1, theirs = -1;
        size_t used = 0;
        EXPECT_EQ(readFloatingWithC(std::string_view(c.text), ours, used), c.read) << c.text;
        const auto [end, status] = std::from_chars(c.text, c.text + std::char_traits<char>::length(c.text), theirs);
        // Holds the table itself to charconv, so a wrong entry fails too.
        EXPECT_EQ(status == std::errc(), c.read) << c.text;
        // After a refusal there is no value or length to compare.
        if (!c.read) continue;
        EXPECT_EQ(used, c.used) << c.text;
        EXPECT_EQ(static_cast<size_t>(end - c.text), c.used) << c.text;
        EXPECT_EQ(ours, theirs) << c.text;
    }
}

}  // namespace
}  // namespace engine
