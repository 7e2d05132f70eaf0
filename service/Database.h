#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace service {

// One SQLite connection. Every statement is prepared and its values bound, never spliced into
// the SQL text. Not thread-safe: its owner serialises the callers.
class Database {
public:
    // Opens (creating when absent) the file; null with `error` set when it cannot.
    // A statement that finds the file locked by another connection retries for `lockWait`.
    static std::unique_ptr<Database> open(const std::string& path, std::string& error,
                                          std::chrono::milliseconds lockWait = std::chrono::milliseconds(5000));
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    using Value = std::variant<std::nullptr_t, int64_t, std::string>;
    using Row = std::vector<Value>;

    // Runs a fixed SQL text that may hold several statements (schema, pragmas); no values.
    bool runScript(const std::string& sql);
    // One statement with its values bound in order; the rows it gives (nullopt on an error).
    std::optional<std::vector<Row>> query(const std::string& sql, const std::vector<Value>& values = {});
    // One statement that changes rows: the number changed, or nullopt on an error.
    std::optional<int> execute(const std::string& sql, const std::vector<Value>& values = {});

    const std::string& lastError() const { return _lastError; }
    // Whether the last error was another connection's lock outlasting the wait: the file is fine,
    // only busy.
    bool lastErrorWasLock() const;

private:
    explicit Database(sqlite3* handle) : _handle(handle) {}
    bool prepareAndBind(const std::string& sql, const std::vector<Value>& values, sqlite3_stmt*& statement);
    void noteError(const std::string& what);

    sqlite3* _handle;
    std::string _lastError;
    int _lastErrorCode = 0;  // SQLite's extended result code
};

}  // namespace service
