/*
 * Checks that parseQuery turns a raw query string into decoded keys and values, and that a
 * malformed one yields an error text instead of a query.
 */
#include <gtest/gtest.h>

#include "service/QueryString.h"

namespace service {
namespace {

TEST(QueryString, DecodesEscapesAndKeepsPlusAsPlus) {
    // find returns a pointer, so a key with an empty value differs from an absent one, which gives
    // nullptr. Hex digits count in either case: %e1%BA%A1 becomes three bytes.
    const QueryParse parsed =
        parseQuery("deviceName=Ada%27s%20PC%20%26%20co&os=a+b&empty=&x=%e1%BA%A1", 1024);
    ASSERT_TRUE(parsed.query) << parsed.error;
    EXPECT_EQ(*parsed.query->find("deviceName"), "Ada's PC & co");
    EXPECT_EQ(*parsed.query->find("os"), "a+b");
    EXPECT_EQ(*parsed.query->find("empty"), "");
    EXPECT_EQ(*parsed.query->find("x"), "\xe1\xba\xa1");
    EXPECT_EQ(parsed.query->find("missing"), nullptr);
}

TEST(QueryString, RefusesMalformedQueries) {
    const struct {
        const char* text;
        const char* why;
    } cases[] = {
        {"uuid", "pair without ="},   {"uuid=1&&os=2", "empty pair"}, {"=1", "empty key"},
        {"a=%4", "escape cut short"}, {"a=%zz", "escape not hex"},    {"a=%00", "NUL byte"},
        {"a=1&a=2", "key twice"},     {"a=12345", "value too long"},
    };
    for (const auto& c : cases) {
        // The limit of 4 catches only "12345", five bytes long; the other values fit, so they are
        // refused for their own faults.
        const QueryParse parsed = parseQuery(c.text, 4);
        EXPECT_FALSE(parsed.query) << c.why;
        EXPECT_FALSE(parsed.error.empty()) << c.why;
    }
}

}  // namespace
}  // namespace service
