/*
 * Turns device data, a token or a level into query text. Each builder joins raw values into one
 * string for GameUtils::getCheckSum, then hands its key-value pairs to queryText, which writes
 * them out. The raw values are joined without separators, so their order inside the sum matters as
 * much as the order of the pairs. Nothing is sent or stored here.
 */
#include "game/online/ServiceQueries.h"

#include <utility>
#include <vector>

#include "game/app/GameUtils.h"
#include "game/online/DeviceInfo.h"

namespace ServiceQueries {
namespace {

using Pairs = std::vector<std::pair<const char*, std::string>>;

// The pairs in the order given (not the key order of to_query_params: the service's order).
std::string queryText(const Pairs& pairs) {
    std::string query;
    for (const auto& [key, value] : pairs) {
        // The still empty text marks the first pair: level 7 starts as "?level=7" and later pairs
        // begin with "&". Only values are encoded, so keys must be literals that need no encoding.
        query += query.empty() ? "?" : "&";
        query += key;
        query += "=" + GameUtils::percentEncode(value);
    }
    return query;
}

std::string boolText(bool value) {
    return value ? "true" : "false";
}

}  // namespace

std::string dailyBonus(const DeviceInfo& device, const std::string& claimId) {
    const std::string jailBroken = boolText(device.isJailBroken());
    // Language, country and time zone are sent but not summed. The sum uses the same jailBroken
    // text as the pair below.
    const std::string checksum = GameUtils::getCheckSum(
        device.getDeviceId() + device.getPlatform() + device.getAppVersion() + device.getBuildVersion() +
        device.getOsName() + device.getDeviceName() + jailBroken);
    Pairs pairs = {{"uuid", device.getDeviceId()},
                   {"platform", device.getPlatform()},
                   {"appVer", device.getAppVersion()},
                   {"buildVer", device.getBuildVersion()},
                   {"os", device.getOsName()},
                   {"deviceName", device.getDeviceName()},
                   {"jailBroken", jailBroken},
                   {"language", device.getLanguage()},
                   {"country", device.getCountry()},
                   {"timeZone", std::to_string(device.getTimeZone())},
                   {"checksum", checksum}};
    if (!claimId.empty()) pairs.emplace_back("claim", claimId);
    return queryText(pairs);
}

std::string updateRemoteToken(const DeviceInfo& device, const std::string& token) {
    return queryText({{"uuid", device.getDeviceId()},
                      {"token", token},
                      {"checksum", GameUtils::getCheckSum(device.getDeviceId() + token)}});
}

std::string installApps(const DeviceInfo& device) {
    return queryText({{"uuid", device.getDeviceId()},
                      {"platform", device.getPlatform()},
                      {"checksum", GameUtils::getCheckSum(device.getDeviceId() + device.getPlatform())}});
}

std::string newQuestion(int level) {
    const std::string levelText = std::to_string(level);
    // The key is spelled "checkSum" here, unlike in the other queries.
    return queryText({{"level", levelText}, {"checkSum", GameUtils::getCheckSum(levelText)}});
}

}  // namespace ServiceQueries
