/*
 * Holds the device's texts, its jailbreak flag and time zone, set together by Deserialize and read
 * through const getters. ServiceQueries builds query values and checksums from these getters, so a
 * changed value here changes what the service receives. Before Deserialize the texts are empty,
 * the flag false and the time zone 0.
 */
#pragma once

#include <string>

#include "game/online/IJsonSerializable.h"

// The device and build description the host sends once at start.
class DeviceInfo : public IJsonSerializable {
public:
    // Leaves root as it was; the override is needed because the base method is pure virtual.
    void Serialize(Json::Value& /*root*/) override {}
    void Deserialize(Json::Value& root) override;

    const std::string& getPlatform() const { return _platform; }
    const std::string& getDeviceId() const { return _deviceId; }
    const std::string& getAppVersion() const { return _appVersion; }
    const std::string& getBuildVersion() const { return _buildVersion; }
    const std::string& getOsName() const { return _osName; }
    const std::string& getDeviceName() const { return _deviceName; }
    bool isJailBroken() const { return _jailBroken; }
    const std::string& getLanguage() const { return _language; }
    const std::string& getCountry() const { return _country; }
    int getTimeZone() const { return _timeZone; }

    bool isVietNamese() const;
    bool liveInVietNam() const;

private:
    std::string _platform;
    std::string _deviceId;
    std::string _appVersion;
    std::string _buildVersion;
    std::string _osName;
    std::string _deviceName;
    bool _jailBroken = false;
    std::string _language;
    std::string _country;
    int _timeZone = 0;
};
