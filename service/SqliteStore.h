#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "service/Database.h"
#include "service/ServiceStore.h"
#include "service/WriteHealth.h"

namespace service {

// The service's records in one SQLite file, the default. One connection, one caller at a time,
// so a grant's check and insert can never interleave with another request's; other processes
// on the same file wait for its lock.
//
// A connection that fails for any reason but a lock is not trusted again: later calls open the
// file afresh, at most once a second, and use it only when it holds this schema and passes
// SQLite's check. So a damaged file is refused until it is restored, and then served again
// without a restart.
class SqliteStore : public ServiceStore {
public:
    static std::unique_ptr<SqliteStore> open(const std::string& path, std::chrono::milliseconds lockWait,
                                             std::string& error);

    std::optional<int> grantDailyBonus(const DeviceReport& device, const std::string& claimId, int reward,
                                       std::time_t now, StoreFailure& failure) override;
    bool saveToken(const std::string& deviceId, const std::string& token, std::time_t now,
                   StoreFailure& failure) override;
    std::optional<Question> pickQuestion(int level, StoreFailure& failure) override;
    bool ping(StoreFailure& failure) override;
    bool withSession(bool transaction, StoreFailure& failure,
                     const std::function<bool(SqlSession&)>& work) override;
    std::string shownName() const override { return _path; }

private:
    SqliteStore(std::string path, std::chrono::milliseconds lockWait, std::unique_ptr<Database> database)
        : _path(std::move(path)), _lockWait(lockWait), _database(std::move(database)) {}
    static std::unique_ptr<Database> connect(const std::string& path, std::chrono::milliseconds lockWait,
                                             std::string& error);
    bool migrate(std::string& error);
    bool ready(StoreFailure& failure);
    bool reconnect(std::string& error);
    StoreFailure failed();
    bool inTransaction(const std::function<bool()>& work, StoreFailure& failure);
    void noteWrite(bool written, const StoreFailure& failure);

    const std::string _path;
    const std::chrono::milliseconds _lockWait;
    std::mutex _mutex;
    std::unique_ptr<Database> _database;  // null while a damaged file is refused
    bool _distrusted = false;
    std::string _distrustReason;
    std::chrono::steady_clock::time_point _nextCheck;
    WriteHealth _writes;
};

}  // namespace service
