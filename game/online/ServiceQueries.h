#pragma once

#include <string>

class DeviceInfo;

// The web service's four paths and the query text each one carries: the keys in the service's
// order, then the checksum. Values are percent-encoded in the text; each checksum is computed
// over the raw values, which is what the service sees after decoding them.
namespace ServiceQueries {

inline constexpr const char* PATH_CHECK_DAILY_BONUS = "/checkDailyBonus";
inline constexpr const char* PATH_UPDATE_REMOTE_TOKEN = "/updateRemoteToken";
inline constexpr const char* PATH_CHECK_INSTALL_APPS = "/checkFoInstallApps";
inline constexpr const char* PATH_GET_NEW_QUESTION = "/getNewQuestion";

// Each gives "?key=value&…&checksum=…". The daily bonus's claim id, when not "", follows the
// checksum, which does not cover it.
std::string dailyBonus(const DeviceInfo& device, const std::string& claimId = "");
std::string updateRemoteToken(const DeviceInfo& device, const std::string& token);
std::string installApps(const DeviceInfo& device);
std::string newQuestion(int level);

}  // namespace ServiceQueries
