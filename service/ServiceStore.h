#pragma once

#include <chrono>
#include <ctime>
#include <memory>
#include <optional>
#include <string>
#include <vector>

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
    BUSY,     // a lock held beyond the wait, every connection in use, or the server out of reach for now
    FAILED,   // the database could not be read or written as this service's
    REFUSED,  // a value of the request that the database will not hold (text that is not UTF-8)
};

struct StoreFailure {
    StoreFault fault = StoreFault::NONE;
    std::string detail;  // the database's words: they name files, tables and columns, never values
};

// How a store that keeps connections to a server shares them between requests.
struct StoreOptions {
    int connections = 4;                             // at most this many at once
    std::chrono::milliseconds connectionWait{2000};  // a request waits this long for a free one
    // SQLite: how long a write waits for another program's lock on the file before it answers busy.
    std::chrono::milliseconds lockWait{5000};
};

// The service's records: devices, daily-bonus grants, push tokens and the question table. The
// schema is created and migrated on open. Safe to call from many threads; any number of
// services on one database never grant a device twice the same day.
//
// The day of a grant is the calendar day in the zone the device was first seen in (UTC when
// none is known), not in the zone a request claims: the checksum does not cover that zone.
class ServiceStore {
public:
    // A PostgreSQL connection string (postgresql://…, postgres://… or libpq's key=value form)
    // opens a PostgreSQL store; anything else is the path of a SQLite file.
    static std::unique_ptr<ServiceStore> open(const std::string& database, std::string& error,
                                              const StoreOptions& options = {});
    virtual ~ServiceStore() = default;

    // Records the device, then grants `reward` for its day unless it already had that day's.
    // Nullopt on a database error (with `failure` set); otherwise whether this call granted it.
    virtual std::optional<bool> grantDailyBonus(const DeviceReport& device, int reward, std::time_t now,
                                                StoreFailure& failure) = 0;
    // Keeps the device's latest push token; false on a database error (with `failure` set).
    virtual bool saveToken(const std::string& deviceId, const std::string& token, std::time_t now,
                           StoreFailure& failure) = 0;
    // One question of the level, chosen at random; nullopt when the level has none (or on an error,
    // with `failure` set).
    virtual std::optional<Question> pickQuestion(int level, StoreFailure& failure) = 0;
    // Whether the database answers now; false with `failure` set when it does not.
    virtual bool ping(StoreFailure& failure) = 0;
    // The database as the log may show it: a password in a connection string is masked.
    virtual std::string shownName() const = 0;

    // The schema version this build creates and reads, whichever the database.
    static int schemaVersion();
};

}  // namespace service
