#pragma once

#include <ctime>
#include <string>

namespace service {

// The time zone of a daily-bonus request: minutes east of UTC, as the game's device record
// gives it (420 for UTC+7). Zones on Earth span UTC-12:00 to UTC+14:00.
constexpr int kMinTimeZoneMinutes = -12 * 60;
constexpr int kMaxTimeZoneMinutes = 14 * 60;

// The calendar day ("YYYY-MM-DD") that `now` falls on in a zone `timeZoneMinutes` east of UTC:
// the unit of "once a day" for the daily bonus.
std::string localDay(std::time_t now, int timeZoneMinutes);

}  // namespace service
