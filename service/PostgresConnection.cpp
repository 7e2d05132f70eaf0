#include "service/PostgresConnection.h"

#include <libpq-fe.h>

#include <cstdlib>

namespace service {
namespace {

struct ResultCloser {
    void operator()(PGresult* result) const { PQclear(result); }
};
using ResultHandle = std::unique_ptr<PGresult, ResultCloser>;

// The type numbers of the integer columns, fixed since PostgreSQL's first catalogue.
constexpr Oid kInt8 = 20, kInt2 = 21, kInt4 = 23;

// libpq's messages end in a line break and may span several lines: one line for the log.
std::string oneLine(const char* message) {
    std::string line = message ? message : "";
    while (!line.empty() && (line.back() == '\n' || line.back() == ' ')) line.pop_back();
    for (char& c : line) {
        if (c == '\n' || c == '\t') c = ' ';
    }
    return line.empty() ? "unknown PostgreSQL error" : line;
}

PostgresConnection::Value cellValue(const PGresult* result, int row, int column) {
    if (PQgetisnull(result, row, column)) return nullptr;
    const char* text = PQgetvalue(result, row, column);
    const Oid type = PQftype(result, column);
    if (type == kInt8 || type == kInt4 || type == kInt2)
        return static_cast<int64_t>(std::strtoll(text, nullptr, 10));
    return std::string(text, static_cast<size_t>(PQgetlength(result, row, column)));
}

}  // namespace

std::unique_ptr<PostgresConnection> PostgresConnection::open(const std::string& connectionString,
                                                             int connectTimeoutSeconds, std::string& error) {
    // Keys later in the list win: the string's own connect_timeout, if it has one, overrides ours.
    const std::string timeout = std::to_string(connectTimeoutSeconds);
    const char* const keys[] = {"connect_timeout", "fallback_application_name", "dbname", nullptr};
    const char* const values[] = {timeout.c_str(), "ovivolley-service", connectionString.c_str(), nullptr};
    PGconn* handle = PQconnectdbParams(keys, values, 1);
    if (!handle || PQstatus(handle) != CONNECTION_OK) {
        error = handle ? oneLine(PQerrorMessage(handle)) : "out of memory";
        PQfinish(handle);
        return nullptr;
    }
    // Notices (a table that already exists, …) would go to standard error, bypassing the log.
    PQsetNoticeProcessor(
        handle, [](void*, const char*) {}, nullptr);
    return std::unique_ptr<PostgresConnection>(new PostgresConnection(handle));
}

PostgresConnection::~PostgresConnection() {
    PQfinish(_handle);
}

bool PostgresConnection::lost() {
    if (PQstatus(_handle) == CONNECTION_BAD) return true;
    // Reads what already arrived without waiting: a server that closed the connection while it
    // sat in the pool shows here, before a statement is spent on it.
    PQconsumeInput(_handle);
    return PQstatus(_handle) == CONNECTION_BAD;
}

bool PostgresConnection::succeeded(PGresult* result) {
    const ExecStatusType status = result ? PQresultStatus(result) : PGRES_FATAL_ERROR;
    if (status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK) return true;
    const char* state = result ? PQresultErrorField(result, PG_DIAG_SQLSTATE) : nullptr;
    _lastState = state ? state : "";
    // The primary message alone: the detail lines may quote the values of a row.
    const char* primary = result ? PQresultErrorField(result, PG_DIAG_MESSAGE_PRIMARY) : nullptr;
    _lastError = oneLine(primary ? primary : PQerrorMessage(_handle));
    if (!_lastState.empty()) _lastError += " (SQLSTATE " + _lastState + ")";
    return false;
}

bool PostgresConnection::runScript(const std::string& sql) {
    const ResultHandle result(PQexec(_handle, sql.c_str()));
    return succeeded(result.get());
}

bool PostgresConnection::prepare(const std::string& sql, std::string& name) {
    const auto known = _prepared.find(sql);
    if (known != _prepared.end()) {
        name = known->second;
        return true;
    }
    name = "ovivolley_" + std::to_string(_prepared.size());
    const ResultHandle result(PQprepare(_handle, name.c_str(), sql.c_str(), 0, nullptr));
    if (!succeeded(result.get())) return false;
    _prepared.emplace(sql, name);
    return true;
}

PGresult* PostgresConnection::run(const std::string& sql, const std::vector<Value>& values) {
    std::string name;
    if (!prepare(sql, name)) return nullptr;
    std::vector<std::string> texts(values.size());
    std::vector<const char*> pointers(values.size(), nullptr);
    for (size_t i = 0; i < values.size(); ++i) {
        if (const auto* number = std::get_if<int64_t>(&values[i])) {
            texts[i] = std::to_string(*number);
        } else if (const auto* text = std::get_if<std::string>(&values[i])) {
            // A text value ends at its first NUL on the wire: refused rather than cut short.
            if (text->find('\0') != std::string::npos) {
                _lastState = "22021";
                _lastError = "a value holds a NUL byte (SQLSTATE 22021)";
                return nullptr;
            }
            texts[i] = *text;
        } else {
            continue;  // NULL
        }
        pointers[i] = texts[i].c_str();
    }
    PGresult* result = PQexecPrepared(_handle, name.c_str(), static_cast<int>(values.size()), pointers.data(),
                                      nullptr, nullptr, 0);
    if (succeeded(result)) return result;
    PQclear(result);
    return nullptr;
}

std::optional<std::vector<PostgresConnection::Row>> PostgresConnection::query(
    const std::string& sql, const std::vector<Value>& values) {
    const ResultHandle result(run(sql, values));
    if (!result) return std::nullopt;
    std::vector<Row> rows(static_cast<size_t>(PQntuples(result.get())));
    const int columns = PQnfields(result.get());
    for (size_t r = 0; r < rows.size(); ++r) {
        for (int c = 0; c < columns; ++c) rows[r].push_back(cellValue(result.get(), static_cast<int>(r), c));
    }
    return rows;
}

std::optional<int> PostgresConnection::execute(const std::string& sql, const std::vector<Value>& values) {
    const ResultHandle result(run(sql, values));
    if (!result) return std::nullopt;
    return std::atoi(PQcmdTuples(result.get()));
}

}  // namespace service
