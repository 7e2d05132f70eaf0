#pragma once

#include <chrono>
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

// Why the store could not do what was asked.
enum class StoreFault {
    NONE,
    BUSY,    // another connection held the lock beyond the wait; nothing is wrong with the file
    FAILED,  // the file could not be read or written as this service's database
};

struct StoreFailure {
    StoreFault fault = StoreFault::NONE;
    std::string detail;  // SQLite's words: they name files, tables and columns, never values
};

// The service's records in SQLite: devices, daily-bonus grants, push tokens and the question
// table. The schema is created and migrated on open. One connection, one caller at a time, so a
// grant's check and insert can never interleave with another request's.
//
// A connection that fails for any reason but a lock is not trusted again: later calls open the
// file afresh, at most once a second, and use it only when it holds this schema and passes
// SQLite's check. So a damaged file is refused until it is restored, and then served again
// without a restart.
class ServiceStore {
public:
    static std::unique_ptr<ServiceStore> open(const std::string& path, std::string& error);

    // Records the device, then grants `reward` for `localDay` unless it already had that day's.
    // Nullopt on a database error (with `failure` set); otherwise whether this call granted it.
    std::optional<bool> grantDailyBonus(const DeviceReport& device, const std::string& localDay, int reward,
                                        std::time_t now, StoreFailure& failure);
    // Keeps the device's latest push token; false on a database error (with `failure` set).
    bool saveToken(const std::string& deviceId, const std::string& token, std::time_t now,
                   StoreFailure& failure);
    // One question of the level, chosen at random; nullopt when the level has none (or on an error,
    // with `failure` set).
    std::optional<Question> pickQuestion(int level, StoreFailure& failure);

    // The schema version this build creates and reads.
    static int schemaVersion();

private:
    ServiceStore(std::string path, std::unique_ptr<Database> database)
        : _path(std::move(path)), _database(std::move(database)) {}
    static std::unique_ptr<Database> connect(const std::string& path, std::string& error);
    bool migrate(std::string& error);
    bool ready(StoreFailure& failure);
    bool reconnect(std::string& error);
    StoreFailure failed();
    bool inTransaction(const std::function<bool()>& work, StoreFailure& failure);

    const std::string _path;
    std::mutex _mutex;
    std::unique_ptr<Database> _database;  // null while a damaged file is refused
    bool _distrusted = false;
    std::string _distrustReason;
    std::chrono::steady_clock::time_point _nextCheck;
};

}  // namespace service
