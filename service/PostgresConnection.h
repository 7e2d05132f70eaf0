#pragma once

#include <chrono>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "service/Database.h"
#include "service/PostgresInterrupt.h"
#include "service/ServiceStore.h"

struct pg_conn;
struct pg_result;

namespace service {

// One connection to a PostgreSQL server through libpq. Every statement is prepared once per
// connection and its values bound, never spliced into the SQL text. Not thread-safe: its pool
// lends it to one caller at a time. Values and rows are those of the SQLite wrapper, so both
// stores read alike.
//
// No wait on the server is unbounded: the connection has TCP keepalives and a TCP user timeout,
// the handshake ends at `connect`, each statement at its statement timeout plus a grace on this
// side (a server behind a half-open connection never says anything), and any wait at once when
// the interrupt is raised. A connection whose wait was given up is abandoned: it is not used again.
class PostgresConnection {
public:
    using Value = Database::Value;
    using Row = Database::Row;

    // Connects; null with `error` set (in libpq's words, which hold no password) when it cannot.
    // Keys of the connection string itself override the timeouts given here, except the deadline
    // of the whole handshake. `interrupt` may be null.
    static std::unique_ptr<PostgresConnection> open(const std::string& connectionString,
                                                    const PostgresTimeouts& timeouts,
                                                    const PostgresInterrupt* interrupt, std::string& error);
    ~PostgresConnection();
    PostgresConnection(const PostgresConnection&) = delete;
    PostgresConnection& operator=(const PostgresConnection&) = delete;

    // Runs a fixed SQL text that may hold several statements (schema, settings); no values.
    bool runScript(const std::string& sql);
    // One statement with its values bound in order ($1, $2, …); the rows it gives (nullopt on an
    // error). Integer columns read as numbers, every other column as text.
    std::optional<std::vector<Row>> query(const std::string& sql, const std::vector<Value>& values = {});
    // One statement that changes rows: the number changed, or nullopt on an error.
    std::optional<int> execute(const std::string& sql, const std::vector<Value>& values = {});
    // Whether the server answers an empty statement within `within`.
    bool answersWithin(std::chrono::milliseconds within);

    const std::string& lastError() const { return _lastError; }
    // The SQLSTATE of the last error ("" when the connection itself failed).
    const std::string& lastErrorState() const { return _lastState; }
    // Whether the connection is gone (the server closed it, or the network did, or a wait on it
    // was given up): a new one is needed. Also notices a close the server announced while the
    // connection sat idle.
    bool lost();
    // Whether a wait on it was given up (its deadline passed, or the service is stopping): what
    // was sent may or may not have been done, and trying again would wait as long again.
    bool abandoned() const { return _abandoned; }
    // How long since the server last answered.
    std::chrono::steady_clock::duration quietFor() const {
        return std::chrono::steady_clock::now() - _lastAnswer;
    }

private:
    PostgresConnection(pg_conn* handle, const PostgresTimeouts& timeouts, const PostgresInterrupt* interrupt);
    using Deadline = std::chrono::steady_clock::time_point;
    Deadline statementDeadline() const;
    // Sends with `send` (a PQsend… call) and waits for the whole answer until `deadline`; the
    // last result (the first failed one, if any), owned by the caller; null when none came.
    pg_result* exchange(int sent, Deadline deadline);
    bool flush(Deadline deadline);
    bool awaitInput(Deadline deadline);
    void abandon(const std::string& why);
    // The result of a prepared statement, owned by the caller; null on an error, noted.
    pg_result* run(const std::string& sql, const std::vector<Value>& values);
    bool prepare(const std::string& sql, std::string& name);
    bool succeeded(pg_result* result);

    pg_conn* _handle;
    const PostgresTimeouts _timeouts;
    const PostgresInterrupt* _interrupt;
    std::map<std::string, std::string> _prepared;  // SQL text → statement name on this connection
    std::string _lastError;
    std::string _lastState;
    bool _abandoned = false;
    std::chrono::steady_clock::time_point _lastAnswer;
};

}  // namespace service
