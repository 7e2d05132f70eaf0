/*
 * Copies the host's device description into fields through JsonRead, so a missing or unconvertible
 * member gives an empty text, false or 0 and the others still load. Language and country are
 * tested by one shared helper.
 */
#include "game/online/DeviceInfo.h"

#include <algorithm>
#include <cctype>

#include "game/online/JsonRead.h"

namespace {

// Taken by value because the lowering is done in place: "VN" and "Vi" both match, "vi-VN" does
// not.
bool isVietnamCode(std::string code) {
    std::transform(code.begin(), code.end(), code.begin(), [](unsigned char c) { return std::tolower(c); });
    return code == "vn" || code == "vi";
}

}  // namespace

void DeviceInfo::Deserialize(Json::Value& root) {
    _platform = JsonRead::asString(root, "platform");
    _deviceId = JsonRead::asString(root, "UID");
    _appVersion = JsonRead::asString(root, "appVer");
    _buildVersion = JsonRead::asString(root, "buildVer");
    _osName = JsonRead::asString(root, "os");
    _deviceName = JsonRead::asString(root, "deviceName");
    _jailBroken = JsonRead::asBool(root, "jailBroken");
    _language = JsonRead::asString(root, "language");
    _country = JsonRead::asString(root, "country");
    _timeZone = JsonRead::asInt(root, "timeZone");
}

bool DeviceInfo::isVietNamese() const { return isVietnamCode(_language); }

bool DeviceInfo::liveInVietNam() const { return isVietnamCode(_country); }
