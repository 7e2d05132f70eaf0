/*
 * Lends connections to callers, each for the life of a Lease. acquire() waits for a place, takes
 * the connection given back last or opens a new one, and the Lease's destructor hands it to
 * giveBack(). The mutex guards the idle list, the number lent and the reconnect pause; it is not
 * held while a connection is checked or opened, so a slow server does not block the other callers'
 * bookkeeping.
 */
#include "service/PostgresPool.h"

namespace service {
namespace {

constexpr auto kReconnectPause = std::chrono::seconds(1);

StoreFailure stopping() {
    return {StoreFault::BUSY, "the service is stopping"};
}

}  // namespace

PostgresPool::PostgresPool(std::string connectionString, StoreOptions options, Setup setup)
    : _connectionString(std::move(connectionString)), _options(options), _setup(std::move(setup)) {}

PostgresPool::Lease::~Lease() {
    if (_pool) _pool->giveBack(std::move(_connection));
}

void PostgresPool::adopt(std::unique_ptr<PostgresConnection> connection) {
    std::lock_guard<std::mutex> lock(_mutex);
    _idle.push_back(std::move(connection));
}

void PostgresPool::interrupt() {
    // Raised before the list is cleared: a connection given back earlier is closed below, and one
    // given back later is not kept.
    _interrupt.raise();
    std::lock_guard<std::mutex> lock(_mutex);
    _idle.clear();  // closed now: nothing waits on them
    _returned.notify_all();
}

void PostgresPool::giveBack(std::unique_ptr<PostgresConnection> connection) {
    {
        std::lock_guard<std::mutex> lock(_mutex);
        // Counted down even without a connection, as the place was taken before connecting.
        --_lent;
        if (connection && !_interrupt.raised()) _idle.push_back(std::move(connection));
    }
    _returned.notify_one();
}

std::optional<PostgresPool::Lease> PostgresPool::acquire(StoreFailure& failure) {
    std::unique_ptr<PostgresConnection> connection;
    {
        std::unique_lock<std::mutex> lock(_mutex);
        const auto capacity = static_cast<size_t>(_options.connections);
        const bool free = _returned.wait_for(lock, _options.connectionWait, [&] {
            // With a capacity of 4 and 3 lent, a caller goes on whether the fourth is idle or not
            // yet opened.
            return _interrupt.raised() || !_idle.empty() ||
                   _idle.size() + static_cast<size_t>(_lent) < capacity;
        });
        if (_interrupt.raised()) {
            failure = stopping();
            return std::nullopt;
        }
        if (!free) {
            failure = {StoreFault::BUSY, "all " + std::to_string(_options.connections) +
                                             " database connections stayed in use beyond the wait"};
            return std::nullopt;
        }
        // The place is taken before the lock is released, so callers connecting at the same time
        // cannot exceed the capacity.
        ++_lent;
        if (!_idle.empty()) {
            connection = std::move(_idle.back());
            _idle.pop_back();
        }
    }
    if (connection && (connection->lost() || !stillAnswers(*connection))) connection.reset();
    if (!connection) connection = connect(failure);
    Lease lease(*this, std::move(connection));
    if (!lease.hasConnection()) return std::nullopt;  // the lease's end frees the place
    return lease;
}

bool PostgresPool::stillAnswers(PostgresConnection& connection) const {
    // A connection that answered recently is spared the extra round trip.
    if (connection.quietFor() < _options.postgres.idleCheck) return true;
    return connection.answersWithin(_options.postgres.idlePing);
}

std::unique_ptr<PostgresConnection> PostgresPool::connect(StoreFailure& failure) {
    {
        std::lock_guard<std::mutex> lock(_mutex);
        // During the pause after a failure, callers get that failure at once instead of each
        // waiting through a handshake.
        if (std::chrono::steady_clock::now() < _retryAt) {
            failure = _lastConnectFailure;
            return nullptr;
        }
    }
    std::string error;
    std::unique_ptr<PostgresConnection> connection =
        PostgresConnection::open(_connectionString, _options.postgres, &_interrupt, error);
    if (_interrupt.raised()) {
        failure = stopping();
        return nullptr;
    }
    StoreFailure made = connection ? _setup(*connection)
                                   : StoreFailure{StoreFault::BUSY, "the database is out of reach: " + error};
    if (made.fault == StoreFault::NONE) return connection;
    std::lock_guard<std::mutex> lock(_mutex);
    // A failed setup starts the pause as well, and its connection is closed on return.
    _retryAt = std::chrono::steady_clock::now() + kReconnectPause;
    _lastConnectFailure = made;
    failure = made;
    return nullptr;
}

}  // namespace service
