#pragma once

#include <functional>
#include <memory>
#include <string>

#include "service/PostgresPool.h"
#include "service/ServiceStore.h"
#include "service/WriteHealth.h"

namespace service {

// The service's records in a PostgreSQL database, for several service instances behind one
// address. Each grant is one INSERT … ON CONFLICT DO NOTHING on the key (device, day), so no
// interleaving of any number of instances grants a device twice the same day. The grant keeps
// its claim id, so a grant whose answer was lost (the connection cut after the commit) is found
// again, by this request's own retry or the game's, and answered with its reward. The schema is
// migrated at start under an advisory lock, so instances starting together migrate it once.
//
// A connection that is lost is replaced, and the request answers BUSY while the server stays out
// of reach. A new connection is used only when the database still holds this schema: one emptied
// or restored from an older backup is refused (FAILED) until a restart migrates it, rather than
// every device being granted its day again.
class PostgresStore : public ServiceStore {
public:
    static std::unique_ptr<PostgresStore> open(const std::string& connectionString,
                                               const StoreOptions& options, std::string& error);

    std::optional<int> grantDailyBonus(const DeviceReport& device, const std::string& claimId, int reward,
                                       std::time_t now, StoreFailure& failure) override;
    bool saveToken(const std::string& deviceId, const std::string& token, std::time_t now,
                   StoreFailure& failure) override;
    std::optional<Question> pickQuestion(int level, StoreFailure& failure) override;
    bool ping(StoreFailure& failure) override;
    bool withSession(bool transaction, StoreFailure& failure,
                     const std::function<bool(SqlSession&)>& work) override;
    std::string shownName() const override { return _shownName; }
    void interrupt() override;

private:
    PostgresStore(const std::string& connectionString, const StoreOptions& options);
    bool withConnection(StoreFailure& failure, const std::function<bool(PostgresConnection&)>& work);
    void noteWrite(bool written, const StoreFailure& failure);

    const std::string _shownName;
    PostgresPool _pool;
    WriteHealth _writes;
};

}  // namespace service
