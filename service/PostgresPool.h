#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "service/PostgresConnection.h"
#include "service/PostgresInterrupt.h"
#include "service/ServiceStore.h"

namespace service {

// At most `connections` PostgreSQL connections, lent to one request each. A request waits a
// bounded time for one and is then told BUSY, so a slow database makes answers 503, never an
// unbounded queue of threads. A connection found lost is dropped and a new one made on demand,
// at most once a second while the server stays out of reach: the service needs no restart.
// One that sat idle a while must answer a round trip first, so one that went silent on the
// network is replaced before a request waits on it.
class PostgresPool {
public:
    // Readies a fresh connection for use (its settings, a check of the schema); a fault when not.
    using Setup = std::function<StoreFailure(PostgresConnection&)>;

    PostgresPool(std::string connectionString, StoreOptions options, Setup setup);

    // One connection on loan; back to the pool when the lease ends, unless it was discarded.
    class Lease {
    public:
        Lease(PostgresPool& pool, std::unique_ptr<PostgresConnection> connection)
            : _pool(&pool), _connection(std::move(connection)) {}
        Lease(Lease&& other) noexcept
            : _pool(std::exchange(other._pool, nullptr)), _connection(std::move(other._connection)) {}
        Lease& operator=(Lease&&) = delete;
        ~Lease();
        bool hasConnection() const { return _connection != nullptr; }
        PostgresConnection& connection() { return *_connection; }
        // The connection is not to be used again (it was lost).
        void discard() { _connection.reset(); }

    private:
        PostgresPool* _pool;
        std::unique_ptr<PostgresConnection> _connection;
    };

    // A ready connection, or nullopt with `failure` set (BUSY: none free within the wait, or the
    // server out of reach; FAILED: the database is not this service's).
    std::optional<Lease> acquire(StoreFailure& failure);
    // Puts a connection already made and set up (the one that migrated the schema) in the pool.
    void adopt(std::unique_ptr<PostgresConnection> connection);
    // Ends every wait on the server now (connections on loan give up at once) and lends no more.
    void interrupt();
    const PostgresInterrupt& interruption() const { return _interrupt; }

private:
    std::unique_ptr<PostgresConnection> connect(StoreFailure& failure);
    bool stillAnswers(PostgresConnection& connection) const;
    void giveBack(std::unique_ptr<PostgresConnection> connection);

    const std::string _connectionString;
    const StoreOptions _options;
    const Setup _setup;
    PostgresInterrupt _interrupt;
    std::mutex _mutex;
    std::condition_variable _returned;
    std::vector<std::unique_ptr<PostgresConnection>> _idle;
    int _lent = 0;  // connections on loan or being made
    std::chrono::steady_clock::time_point _retryAt;
    StoreFailure _lastConnectFailure;
};

}  // namespace service
