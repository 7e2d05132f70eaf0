#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "service/Database.h"

struct pg_conn;
struct pg_result;

namespace service {

// One connection to a PostgreSQL server through libpq. Every statement is prepared once per
// connection and its values bound, never spliced into the SQL text. Not thread-safe: its pool
// lends it to one caller at a time. Values and rows are those of the SQLite wrapper, so both
// stores read alike.
class PostgresConnection {
public:
    using Value = Database::Value;
    using Row = Database::Row;

    // Connects; null with `error` set (in libpq's words, which hold no password) when it cannot.
    // A connection string without connect_timeout waits at most `connectTimeoutSeconds`.
    static std::unique_ptr<PostgresConnection> open(const std::string& connectionString,
                                                    int connectTimeoutSeconds, std::string& error);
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

    const std::string& lastError() const { return _lastError; }
    // The SQLSTATE of the last error ("" when the connection itself failed).
    const std::string& lastErrorState() const { return _lastState; }
    // Whether the connection is gone (the server closed it, or the network did): a new one is
    // needed. Also notices a close the server announced while the connection sat idle.
    bool lost();

private:
    explicit PostgresConnection(pg_conn* handle) : _handle(handle) {}
    // The result of a prepared statement, owned by the caller; null on an error, noted.
    pg_result* run(const std::string& sql, const std::vector<Value>& values);
    bool prepare(const std::string& sql, std::string& name);
    bool succeeded(pg_result* result);

    pg_conn* _handle;
    std::map<std::string, std::string> _prepared;  // SQL text → statement name on this connection
    std::string _lastError;
    std::string _lastState;
};

}  // namespace service
