#pragma once

#include <string>

namespace desktop {

// The device description the game receives at start (UpdateDeviceInfo). The game puts these
// values into web-service URLs as they are, without percent-encoding, and checksums them, so
// every text value is kept to URL-safe characters (letters, digits, '.', '_', '~', '-').
struct DeviceFacts {
    std::string uid;
    std::string appVersion;
    std::string buildVersion;
    std::string osName;  // e.g. "debian-12"
    std::string deviceName = "Desktop";
    std::string language;     // lower-case ISO 639, e.g. "vi"
    std::string country;      // upper-case ISO 3166, e.g. "VN"; may be empty
    int timeZoneMinutes = 0;  // east of UTC, e.g. 420 for UTC+7
};

struct LocaleParts {
    std::string language;
    std::string country;
};

// The facts of this machine: locale from LC_ALL, LC_MESSAGES or LANG; OS from /etc/os-release
// (else uname); the local time zone's offset now.
DeviceFacts gatherDeviceFacts(const std::string& uid, const std::string& appVersion,
                              const std::string& buildVersion);
std::string describeDevice(const DeviceFacts& facts);

// "vi_VN.UTF-8" → {"vi", "VN"}; "C", "POSIX", "" or garbage → {"en", ""}.
LocaleParts parseLocale(const std::string& locale);
// The first of LC_ALL, LC_MESSAGES, LANG that is set and not empty.
std::string localeFromEnvironment();
// ID and VERSION_ID of an os-release text, e.g. "debian-12"; "" when it has no ID.
std::string osNameFromRelease(const std::string& osRelease);
// Characters outside the URL-safe set become '-'.
std::string urlSafe(const std::string& text);

}  // namespace desktop
