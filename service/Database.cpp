/*
 * Wraps one SQLite handle. query and execute share one path: prepare the SQL, bind the values in
 * order, step through the rows and copy them out, so that results outlive the statement. Failures
 * come back as nullopt or false, with the message and extended code kept for later questions. The
 * handle is opened without SQLite's own mutex, so two threads must not use it at once.
 */
#include "service/Database.h"

#include <sqlite3.h>

namespace service {
namespace {

struct StatementCloser {
    void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using Statement = std::unique_ptr<sqlite3_stmt, StatementCloser>;

Database::Value columnValue(sqlite3_stmt* statement, int column) {
    switch (sqlite3_column_type(statement, column)) {
        case SQLITE_NULL:
            return nullptr;
        case SQLITE_INTEGER:
            return static_cast<int64_t>(sqlite3_column_int64(statement, column));
        default: {
            // Floats and blobs come here too; a float 1.5 is converted to the text "1.5". The text
            // is asked for first, so that the byte count describes the converted value. Using that
            // count keeps embedded zero bytes.
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
            const int bytes = sqlite3_column_bytes(statement, column);
            return text ? std::string(text, static_cast<size_t>(bytes)) : std::string();
        }
    }
}

}  // namespace

std::unique_ptr<Database> Database::open(const std::string& path, std::string& error,
                                         std::chrono::milliseconds lockWait) {
    sqlite3* handle = nullptr;
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
    if (sqlite3_open_v2(path.c_str(), &handle, flags, nullptr) != SQLITE_OK) {
        // SQLite usually supplies a handle even when opening fails. Its message is copied before
        // the close, which frees it; closing a null handle does nothing.
        error =
            "cannot open the database '" + path + "': " + (handle ? sqlite3_errmsg(handle) : "out of memory");
        sqlite3_close(handle);
        return nullptr;
    }
    sqlite3_extended_result_codes(handle, 1);
    sqlite3_busy_timeout(handle, static_cast<int>(lockWait.count()));
    return std::unique_ptr<Database>(new Database(handle));
}

Database::~Database() {
    sqlite3_close(_handle);
}

void Database::noteError(const std::string& what) {
    _lastError = what + ": " + sqlite3_errmsg(_handle);
    _lastErrorCode = sqlite3_extended_errcode(_handle);
}

bool Database::lastErrorWasLock() const {
    // An extended code carries its primary code in the low 8 bits: SQLITE_BUSY_SNAPSHOT is 517,
    // and 517 & 0xFF is 5, SQLITE_BUSY.
    const int primary = _lastErrorCode & 0xFF;
    return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}

// Runs the statements in turn and stops at the first error; earlier ones stay in effect unless the
// script opened a transaction.
bool Database::runScript(const std::string& sql) {
    char* message = nullptr;
    if (sqlite3_exec(_handle, sql.c_str(), nullptr, nullptr, &message) != SQLITE_OK) {
        _lastError = message ? message : "unknown SQLite error";
        _lastErrorCode = sqlite3_extended_errcode(_handle);
        sqlite3_free(message);
        return false;
    }
    return true;
}

bool Database::prepareAndBind(const std::string& sql, const std::vector<Value>& values,
                              sqlite3_stmt*& statement) {
    if (sqlite3_prepare_v2(_handle, sql.c_str(), static_cast<int>(sql.size()), &statement, nullptr) !=
        SQLITE_OK) {
        noteError("prepare");
        return false;
    }
    for (size_t i = 0; i < values.size(); ++i) {
        // SQLite numbers parameters from 1. Placeholders beyond the given values stay NULL.
        const int index = static_cast<int>(i) + 1;
        int bound = SQLITE_OK;
        if (const auto* number = std::get_if<int64_t>(&values[i])) {
            bound = sqlite3_bind_int64(statement, index, *number);
        } else if (const auto* text = std::get_if<std::string>(&values[i])) {
            // SQLITE_TRANSIENT makes SQLite copy the text during the call.
            bound = sqlite3_bind_text(statement, index, text->data(), static_cast<int>(text->size()),
                                      SQLITE_TRANSIENT);
        } else {
            bound = sqlite3_bind_null(statement, index);
        }
        if (bound != SQLITE_OK) {
            noteError("bind");
            return false;
        }
    }
    return true;
}

std::optional<std::vector<Database::Row>> Database::query(const std::string& sql,
                                                          const std::vector<Value>& values) {
    sqlite3_stmt* raw = nullptr;
    const bool ready = prepareAndBind(sql, values, raw);
    // Takes ownership before the result is checked, because a failed bind leaves a prepared
    // statement that still has to be finalized.
    Statement statement(raw);
    if (!ready) return std::nullopt;
    std::vector<Row> rows;
    for (;;) {
        const int step = sqlite3_step(statement.get());
        if (step == SQLITE_DONE) return rows;
        if (step != SQLITE_ROW) {
            noteError("step");
            return std::nullopt;
        }
        Row row;
        const int columns = sqlite3_column_count(statement.get());
        for (int c = 0; c < columns; ++c) row.push_back(columnValue(statement.get(), c));
        rows.push_back(std::move(row));
    }
}

std::optional<int> Database::execute(const std::string& sql, const std::vector<Value>& values) {
    if (!query(sql, values)) return std::nullopt;
    // Counts the rows of the latest INSERT, UPDATE or DELETE; other statements leave the earlier
    // number in place.
    return sqlite3_changes(_handle);
}

}  // namespace service
