#pragma once

#include <chrono>
#include <ctime>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace service {

class SqlSession;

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

// How long a PostgreSQL server may stay silent before this side gives up on a connection. The
// server alone cannot end a statement whose connection went quiet on the network (a half-open
// TCP connection): these make every wait end on this side too.
struct PostgresTimeouts {
    std::chrono::seconds connect{5};                 // libpq's connect_timeout, and the whole handshake
    std::chrono::milliseconds statement{5000};       // the server's statement_timeout
    std::chrono::milliseconds answerGrace{1000};     // past statement, this side stops waiting
    std::chrono::seconds keepaliveIdle{5};           // TCP keepalives: quiet this long, then probes
    std::chrono::seconds keepaliveInterval{2};       // every this long
    int keepaliveCount = 3;                          // this many unanswered probes end it
    std::chrono::milliseconds tcpUserTimeout{5000};  // data sent and unacknowledged this long ends it
    // A connection that sat in the pool this long is asked a round trip (at most `idlePing`) before
    // it is lent: one that went silent while idle is replaced instead of stalling a request.
    std::chrono::milliseconds idleCheck{5000};
    std::chrono::milliseconds idlePing{1000};
};

// How a store that keeps connections to a server shares them between requests.
struct StoreOptions {
    int connections = 4;                             // at most this many at once
    std::chrono::milliseconds connectionWait{2000};  // a request waits this long for a free one
    // SQLite: how long a write waits for another program's lock on the file before it answers busy.
    std::chrono::milliseconds lockWait{5000};
    PostgresTimeouts postgres;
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

    // Records the device, then grants `reward` for its day unless it already had that day's, and
    // keeps `claimId` (the game's id of this claim, "" for a game that sends none) with the grant.
    // The reward to answer: `reward` when this call granted it; the day's grant's own reward when
    // `claimId` is not "" and is that grant's (a retry of a claim whose answer was lost); else 0.
    // Nullopt on a database error (with `failure` set). On success `failure.detail` may hold a
    // note for the log (a grant whose commit was cut off and was then found).
    virtual std::optional<int> grantDailyBonus(const DeviceReport& device, const std::string& claimId,
                                               int reward, std::time_t now, StoreFailure& failure) = 0;
    // Keeps the device's latest push token; false on a database error (with `failure` set).
    virtual bool saveToken(const std::string& deviceId, const std::string& token, std::time_t now,
                           StoreFailure& failure) = 0;
    // One question of the level, chosen at random; nullopt when the level has none (or on an error,
    // with `failure` set).
    virtual std::optional<Question> pickQuestion(int level, StoreFailure& failure) = 0;
    // Whether the store can serve now: the database answers, and its writes are not failing. While
    // the latest write failed, this writes one row of its own (never a caller's data), at most
    // once a second, to find out when writes work again; otherwise it only reads.
    virtual bool ping(StoreFailure& failure) = 0;
    // Runs `work` on one connection (in one transaction when `transaction`; rolled back when it
    // returns false). `work` returns false only on a database error; false then with `failure`
    // set. The leaderboard's statements run this way on either store.
    virtual bool withSession(bool transaction, StoreFailure& failure,
                             const std::function<bool(SqlSession&)>& work) = 0;
    // The service is stopping: every wait on the database ends now, and nothing new starts.
    virtual void interrupt() {}
    // The database as the log may show it: a password in a connection string is masked.
    virtual std::string shownName() const = 0;

    // The schema version this build creates and reads, whichever the database.
    static int schemaVersion();
    // Whether `claimId` has the form of a game's claim id: 8 to 64 letters, digits, '-' or '_'.
    static bool isClaimId(const std::string& claimId);
};

}  // namespace service
