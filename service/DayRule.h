#pragma once

#include <ctime>
#include <optional>
#include <string>

namespace service {

// The time zone of a daily-bonus request: minutes east of UTC, as the game's device record
// gives it (420 for UTC+7). Zones on Earth span UTC-12:00 to UTC+14:00.
constexpr int kMinTimeZoneMinutes = -12 * 60;
constexpr int kMaxTimeZoneMinutes = 14 * 60;

// The calendar day ("YYYY-MM-DD") that `now` falls on in a zone `timeZoneMinutes` east of UTC:
// the unit of "once a day" for the daily bonus.
std::string localDay(std::time_t now, int timeZoneMinutes);

// The day a grant counts for: the local day in the zone the device was first seen in, or in UTC
// when none is known. Never the zone of the request at hand, which its checksum does not cover:
// a device sending zones 840 and then -720 would otherwise have two days in one second.
std::string grantDay(std::time_t now, std::optional<int> firstTimeZoneMinutes);

}  // namespace service
