/*
 * Finds a calendar day by shifting the time and reading it as UTC, so the server's own zone plays
 * no part.
 */
#include "service/DayRule.h"

#include <cstdio>

namespace service {

std::string localDay(std::time_t now, int timeZoneMinutes) {
    // At 23:30 UTC, zone 420 adds 25200 seconds: 06:30 the next day.
    const std::time_t shifted = now + static_cast<std::time_t>(timeZoneMinutes) * 60;
    std::tm day{};
    gmtime_r(&shifted, &day);
    char text[48];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", day.tm_year + 1900, day.tm_mon + 1, day.tm_mday);
    return text;
}

std::string grantDay(std::time_t now, std::optional<int> firstTimeZoneMinutes) {
    return localDay(now, firstTimeZoneMinutes.value_or(0));
}

}  // namespace service
