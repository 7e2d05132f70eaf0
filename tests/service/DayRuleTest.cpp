#include <gtest/gtest.h>

#include "ServiceTestSupport.h"
#include "service/DayRule.h"

namespace service {
namespace {

TEST(DayRule, TheDayIsTheDevicesLocalCalendarDay) {
    using servicetest::utc;
    const struct {
        std::time_t now;
        int zone;
        const char* day;
    } cases[] = {
        {utc(2026, 12, 23, 22, 59), 60, "2026-12-23"},  // 23:59 in UTC+1
        {utc(2026, 12, 23, 23, 0), 60, "2026-12-24"},   // midnight in UTC+1
        {utc(2026, 12, 31, 10, 0), 840, "2027-01-01"},  // UTC+14 is a year ahead
        {utc(2027, 1, 1, 11, 0), -720, "2026-12-31"},   // UTC-12 is still behind
        {utc(2028, 2, 29, 0, 0), 0, "2028-02-29"},      // a leap day
        {utc(2026, 6, 1, 3, 0), -210, "2026-05-31"},    // half-hour zones
    };
    for (const auto& c : cases) EXPECT_EQ(localDay(c.now, c.zone), c.day) << c.zone;
}

}  // namespace
}  // namespace service
