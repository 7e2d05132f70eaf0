// A Range header read by hand now that the engine leaves it to us: what is malformed gives none.
#include <gtest/gtest.h>

#include "service/ByteRanges.h"

namespace service {
namespace {

using Ranges = std::vector<std::pair<int64_t, int64_t>>;

TEST(ByteRanges, ReadsTheFormsAndRefusesTheRest) {
    const struct {
        const char* header;
        Ranges ranges;
    } cases[] = {
        {"bytes=0-9", {{0, 9}}},
        {"bytes=500-", {{500, -1}}},
        {"bytes=-500", {{-1, 500}}},
        {"bytes=0-0, 5-9", {{0, 0}, {5, 9}}},
        {"", {}},
        {"bytes=", {}},
        {"bytes=9-0", {}},
        {"bytes=-", {}},
        {"bytes=a-9", {}},
        {"bytes=+1-9", {}},
        {"bytes=0-9,", {}},
        {"items=0-9", {}},
        {"bytes=99999999999999999999-", {}},
    };
    for (const auto& c : cases) EXPECT_EQ(parseByteRanges(c.header), c.ranges) << c.header;
}

TEST(ByteRanges, ASpanEndsAtTheFile) {
    EXPECT_EQ(byteSpanOf({-1, 500}, 100), (std::pair<uint64_t, uint64_t>{0, 99}));
    EXPECT_EQ(byteSpanOf({-1, 10}, 100), (std::pair<uint64_t, uint64_t>{90, 99}));
    EXPECT_EQ(byteSpanOf({10, -1}, 100), (std::pair<uint64_t, uint64_t>{10, 99}));
    EXPECT_EQ(byteSpanOf({10, 19}, 100), (std::pair<uint64_t, uint64_t>{10, 19}));
}

}  // namespace
}  // namespace service
