/*
 * Drives libpq through its non-blocking calls, so that a wait on the server ends at a deadline or
 * on the interrupt. query() and execute() go through run(), which prepares the SQL on its first
 * use, binds the values as text and passes the sent statement to exchange(). That flushes the
 * output, waits for input and collects the results. A wait that ends without the socket being
 * ready abandons the connection for good, and later statements are then refused before anything is
 * sent. succeeded() turns a failed result into the text and SQLSTATE kept as the last error.
 */
#include "service/PostgresConnection.h"

#include <libpq-fe.h>
#include <poll.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <utility>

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
    // Results arrive in text format, so an int4 of 42 comes as "42" and is parsed here. Other
    // numeric types stay text: PostgreSQL's sum() over an int8 column is a numeric, so it reads as
    // a string unless the SQL casts it.
    if (type == kInt8 || type == kInt4 || type == kInt2)
        return static_cast<int64_t>(std::strtoll(text, nullptr, 10));
    return std::string(text, static_cast<size_t>(PQgetlength(result, row, column)));
}

enum class Wake { READY, TIMED_OUT, INTERRUPTED, FAILED };

// Waits until `socket` is ready for `events`, the deadline passes or the interrupt is raised.
Wake waitFor(int socket, short events, std::chrono::steady_clock::time_point deadline,
             const PostgresInterrupt* interrupt) {
    for (;;) {
        // Checked on each round besides the descriptor, so a raised interrupt is noticed here even
        // when no descriptor could be made.
        if (interrupt && interrupt->raised()) return Wake::INTERRUPTED;
        const auto left = deadline - std::chrono::steady_clock::now();
        if (left <= std::chrono::steady_clock::duration::zero()) return Wake::TIMED_OUT;
        // poll() skips a negative descriptor and leaves its revents at 0, so without an interrupt
        // only the socket is watched.
        pollfd watched[2] = {{socket, events, 0}, {interrupt ? interrupt->descriptor() : -1, POLLIN, 0}};
        // Rounded up: with 0.4 ms left, rounding down would give a timeout of 0 and spin until the
        // deadline.
        const auto milliseconds = std::chrono::ceil<std::chrono::milliseconds>(left).count();
        // The cap keeps the cast within int; a longer wait just goes round the loop again, with
        // the time left worked out anew.
        const int ready = poll(watched, 2, static_cast<int>(std::min<long long>(milliseconds, 60000)));
        if (ready < 0) {
            if (errno == EINTR) continue;
            return Wake::FAILED;
        }
        if (watched[1].revents) return Wake::INTERRUPTED;
        // Errors and hang-ups set revents as well and count as ready: the libpq call that follows
        // meets the failure and reports it.
        if (watched[0].revents) return Wake::READY;
    }
}

std::string wakeReason(Wake wake, std::chrono::milliseconds waited) {
    if (wake == Wake::INTERRUPTED) return "the service is stopping";
    if (wake == Wake::TIMED_OUT)
        return "the database did not answer within " + std::to_string(waited.count()) + " ms";
    return "cannot wait on the database connection";
}

std::string text(long long number) {
    return std::to_string(number);
}

}  // namespace

std::unique_ptr<PostgresConnection> PostgresConnection::open(const std::string& connectionString,
                                                             const PostgresTimeouts& timeouts,
                                                             const PostgresInterrupt* interrupt,
                                                             std::string& error) {
    // Keys later in the list win: the string's own settings, if it has them, override ours.
    const std::vector<std::pair<const char*, std::string>> settings = {
        {"connect_timeout", text(std::max<long long>(2, timeouts.connect.count()))},
        {"keepalives", "1"},
        {"keepalives_idle", text(timeouts.keepaliveIdle.count())},
        {"keepalives_interval", text(timeouts.keepaliveInterval.count())},
        {"keepalives_count", text(timeouts.keepaliveCount)},
        {"tcp_user_timeout", text(timeouts.tcpUserTimeout.count())},
        {"fallback_application_name", "ovivolley-service"},
        {"dbname", connectionString},
    };
    // These hold bare pointers into `settings`, which must therefore outlive the call that starts
    // the connection.
    std::vector<const char*> keys, values;
    for (const auto& [key, value] : settings) {
        keys.push_back(key);
        values.push_back(value.c_str());
    }
    keys.push_back(nullptr);
    values.push_back(nullptr);
    // The final 1 lets libpq expand dbname as a whole connection string instead of taking it as a
    // database name.
    PGconn* handle = PQconnectStartParams(keys.data(), values.data(), 1);
    if (!handle) {
        error = "out of memory";
        return nullptr;
    }
    // libpq leaves the deadline of a handshake driven this way to its caller.
    const auto deadline = std::chrono::steady_clock::now() + timeouts.connect;
    // libpq's handshake starts as if the last poll had asked to write, so the first wait is for a
    // writable socket.
    PostgresPollingStatusType polling =
        PQstatus(handle) == CONNECTION_BAD ? PGRES_POLLING_FAILED : PGRES_POLLING_WRITING;
    while (polling != PGRES_POLLING_OK) {
        if (polling == PGRES_POLLING_FAILED) {
            error = oneLine(PQerrorMessage(handle));
            PQfinish(handle);
            return nullptr;
        }
        const short events = polling == PGRES_POLLING_READING ? POLLIN : POLLOUT;
        // The socket is asked for on each round, since libpq may move to another one while it
        // tries further addresses.
        const Wake wake = waitFor(PQsocket(handle), events, deadline, interrupt);
        if (wake != Wake::READY) {
            error = wakeReason(wake, timeouts.connect);
            // A handle whose handshake failed or was given up still has to be freed, and no object
            // owns it yet.
            PQfinish(handle);
            return nullptr;
        }
        polling = PQconnectPoll(handle);
    }
    // Notices (a table that already exists, …) would go to standard error, bypassing the log.
    PQsetNoticeProcessor(
        handle, [](void*, const char*) {}, nullptr);
    // Sending never blocks either: a stalled peer cannot hold a request in a write.
    PQsetnonblocking(handle, 1);
    return std::unique_ptr<PostgresConnection>(new PostgresConnection(handle, timeouts, interrupt));
}

PostgresConnection::PostgresConnection(pg_conn* handle, const PostgresTimeouts& timeouts,
                                       const PostgresInterrupt* interrupt)
    : _handle(handle),
      _timeouts(timeouts),
      _interrupt(interrupt),
      _lastAnswer(std::chrono::steady_clock::now()) {}

PostgresConnection::~PostgresConnection() {
    PQfinish(_handle);
}

bool PostgresConnection::lost() {
    if (_abandoned || PQstatus(_handle) == CONNECTION_BAD) return true;
    // Reads what already arrived without waiting: a server that closed the connection while it
    // sat in the pool shows here, before a statement is spent on it.
    PQconsumeInput(_handle);
    return PQstatus(_handle) == CONNECTION_BAD;
}

// Only marks the connection: the handle stays open until the destructor. The SQLSTATE is cleared
// because this error comes from our side, not from the server.
void PostgresConnection::abandon(const std::string& why) {
    _abandoned = true;
    _lastState.clear();
    _lastError = why;
}

// Without a result the message comes from the connection itself and the SQLSTATE stays empty. An
// empty statement counts as a failure here.
bool PostgresConnection::succeeded(PGresult* result) {
    if (!result && _abandoned) return false;  // the reason is already noted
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

PostgresConnection::Deadline PostgresConnection::statementDeadline() const {
    // Taken anew for each exchange, so the first use of a statement, which prepares it and then
    // runs it, may wait up to twice this long.
    return std::chrono::steady_clock::now() + _timeouts.statement + _timeouts.answerGrace;
}

bool PostgresConnection::flush(Deadline deadline) {
    for (;;) {
        // PQflush gives 0 when all is sent, 1 when some is still queued and -1 on failure.
        const int left = PQflush(_handle);
        if (left == 0) return true;
        if (left < 0) return false;
        const Wake wake = waitFor(PQsocket(_handle), POLLIN | POLLOUT, deadline, _interrupt);
        if (wake != Wake::READY) {
            abandon(wakeReason(wake, _timeouts.statement + _timeouts.answerGrace));
            return false;
        }
        // The server may be waiting for us to read before it reads more.
        if (!PQconsumeInput(_handle)) return false;
    }
}

bool PostgresConnection::awaitInput(Deadline deadline) {
    // Once PQisBusy is false, PQgetResult returns without blocking, which is why exchange() calls
    // this before each result.
    while (PQisBusy(_handle)) {
        const Wake wake = waitFor(PQsocket(_handle), POLLIN, deadline, _interrupt);
        if (wake != Wake::READY) {
            abandon(wakeReason(wake, std::chrono::duration_cast<std::chrono::milliseconds>(
                                         _timeouts.statement + _timeouts.answerGrace)));
            return false;
        }
        if (!PQconsumeInput(_handle)) return false;
    }
    return true;
}

PGresult* PostgresConnection::exchange(int sent, Deadline deadline) {
    // `sent` is what the PQsend… call returned; 0 means that libpq did not accept the statement,
    // so there is no answer to wait for.
    if (!sent || !flush(deadline)) return nullptr;
    PGresult* kept = nullptr;
    // Reads on until PQgetResult gives null, even after a failure: libpq refuses the next
    // statement while results of this one are outstanding.
    for (;;) {
        if (!awaitInput(deadline)) {
            PQclear(kept);
            return nullptr;
        }
        PGresult* next = PQgetResult(_handle);
        if (!next) break;
        const ExecStatusType status = kept ? PQresultStatus(kept) : PGRES_COMMAND_OK;
        // A good result gives way to the next one, a failed one stays. Two successes leave the
        // second; a success and then an error leave the error.
        if (status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK || status == PGRES_EMPTY_QUERY) {
            PQclear(kept);
            kept = next;
        } else {
            PQclear(next);  // the first failure is the one to report
        }
    }
    // An error result is an answer too, so quietFor() also starts again after a failed statement.
    _lastAnswer = std::chrono::steady_clock::now();
    return kept;
}

bool PostgresConnection::answersWithin(std::chrono::milliseconds within) {
    if (_abandoned) return false;
    // An empty statement makes the full round trip without touching a table. Running out of time
    // here abandons the connection, like any other wait.
    const ResultHandle result(exchange(PQsendQuery(_handle, ""), std::chrono::steady_clock::now() + within));
    // Compared directly because succeeded() would take the empty-query status for an error.
    return result && PQresultStatus(result.get()) == PGRES_EMPTY_QUERY;
}

bool PostgresConnection::runScript(const std::string& sql) {
    if (_abandoned) return false;
    // PQsendQuery accepts several statements in one text, which a prepared statement does not; the
    // server runs them as one transaction unless the text controls transactions itself.
    const ResultHandle result(exchange(PQsendQuery(_handle, sql.c_str()), statementDeadline()));
    return succeeded(result.get());
}

bool PostgresConnection::prepare(const std::string& sql, std::string& name) {
    const auto known = _prepared.find(sql);
    if (known != _prepared.end()) {
        name = known->second;
        return true;
    }
    // Entries are added only after success and never removed, so the count is a free number: with
    // two statements known, the next is ovivolley_2. A failed prepare leaves its number for the
    // next attempt.
    name = "ovivolley_" + std::to_string(_prepared.size());
    const ResultHandle result(
        exchange(PQsendPrepare(_handle, name.c_str(), sql.c_str(), 0, nullptr), statementDeadline()));
    if (!succeeded(result.get())) return false;
    _prepared.emplace(sql, name);
    return true;
}

PGresult* PostgresConnection::run(const std::string& sql, const std::vector<Value>& values) {
    if (_abandoned) return nullptr;
    std::string name;
    if (!prepare(sql, name)) return nullptr;
    // Sized once and never grown, since `pointers` refers into these strings; reallocating them
    // could leave the pointers dangling.
    std::vector<std::string> texts(values.size());
    // A pointer left null is sent as SQL NULL.
    std::vector<const char*> pointers(values.size(), nullptr);
    for (size_t i = 0; i < values.size(); ++i) {
        if (const auto* number = std::get_if<int64_t>(&values[i])) {
            texts[i] = std::to_string(*number);
        } else if (const auto* text = std::get_if<std::string>(&values[i])) {
            // A text value ends at its first NUL on the wire: refused rather than cut short.
            if (text->find('\0') != std::string::npos) {
                // Noted by hand in the form succeeded() uses, as the statement is not run and no
                // result exists to read it from.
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
    PGresult* result = exchange(PQsendQueryPrepared(_handle, name.c_str(), static_cast<int>(values.size()),
                                                    pointers.data(), nullptr, nullptr, 0),
                                statementDeadline());
    if (succeeded(result)) return result;
    PQclear(result);
    return nullptr;
}

std::optional<std::vector<PostgresConnection::Row>> PostgresConnection::query(
    const std::string& sql, const std::vector<Value>& values) {
    const ResultHandle result(run(sql, values));
    if (!result) return std::nullopt;
    // A statement that gives no rows yields an empty vector; nullopt is kept for errors.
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
    // PQcmdTuples gives the count as text, and "" for a command that has none, which atoi reads as
    // 0.
    return std::atoi(PQcmdTuples(result.get()));
}

}  // namespace service
