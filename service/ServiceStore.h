#pragma once

#include <ctime>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "service/Database.h"

namespace service {

// What a daily-bonus request says about the device.
struct DeviceReport {
    std::string deviceId, platform, appVersion, buildVersion, osName, deviceName;
    bool jailBroken = false;
    std::string language, country;
    int timeZoneMinutes = 0;
};

struct Question {
    int64_t id = 0;
    int level = 0;
    std::string text;
    std::vector<std::string> answers;
    int correct = 0;  // index into answers
};

// The service's records in SQLite: devices, daily-bonus grants, push tokens and the question
// table. The schema is created and migrated on open. One connection, one caller at a time, so a
// grant's check and insert can never interleave with another request's.
class ServiceStore {
public:
    static std::unique_ptr<ServiceStore> open(const std::string& path, std::string& error);

    // Records the device, then grants `reward` for `localDay` unless it already had that day's.
    // Nullopt on a database error; otherwise whether this call granted it.
    std::optional<bool> grantDailyBonus(const DeviceReport& device, const std::string& localDay, int reward,
                                        std::time_t now);
    // Keeps the device's latest push token; false on a database error.
    bool saveToken(const std::string& deviceId, const std::string& token, std::time_t now);
    // One question of the level, chosen at random; nullopt when the level has none (or on an error,
    // with `failed` set).
    std::optional<Question> pickQuestion(int level, bool& failed);

    // The schema version this build creates and reads.
    static int schemaVersion();

private:
    explicit ServiceStore(std::unique_ptr<Database> database) : _database(std::move(database)) {}
    bool migrate(std::string& error);
    bool inTransaction(const std::function<bool()>& work);

    std::mutex _mutex;
    std::unique_ptr<Database> _database;
};

}  // namespace service
