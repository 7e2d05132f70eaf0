#include "service/PostgresStore.h"

#include <ctime>
#include <vector>

#include "service/DatabaseName.h"
#include "service/DayRule.h"
#include "service/GrantClaim.h"
#include "service/QuestionAnswers.h"
#include "service/SqlSession.h"
#include "service/StoreSchema.h"

namespace service {
namespace {

// The same steps as the SQLite store's, in PostgreSQL's words; the version a database holds is
// the one row of schema_version.
const std::vector<SchemaStep>& migrations() {
    static const std::vector<SchemaStep> steps = schemaSteps(kPostgres);
    return steps;
}

// Any number taken by no other program on the database: instances starting together wait here.
const char* const kMigrationLock = "SELECT pg_advisory_xact_lock(7957683219001)";
// A statement waiting longer than this on a lock or a slow server gives up and answers busy.
std::string connectionSetup(const StoreOptions& options) {
    return "SET statement_timeout = " + std::to_string(options.postgres.statement.count());
}

const char* const kRecordDevice =
    "INSERT INTO devices AS d (device_id, platform, app_version, build_version, os_name, device_name,"
    " jail_broken, language, country, time_zone_minutes, first_seen, last_seen, first_time_zone_minutes)"
    " VALUES ($1, $2, $3, $4, $5, $6, $7, $8, $9, $10, $11, $11, $10)"
    " ON CONFLICT (device_id) DO UPDATE SET platform = excluded.platform,"
    " app_version = excluded.app_version, build_version = excluded.build_version,"
    " os_name = excluded.os_name, device_name = excluded.device_name, jail_broken = excluded.jail_broken,"
    " language = excluded.language, country = excluded.country,"
    " time_zone_minutes = excluded.time_zone_minutes, last_seen = excluded.last_seen,"
    " first_time_zone_minutes = coalesce(d.first_time_zone_minutes, excluded.first_time_zone_minutes)"
    " RETURNING first_time_zone_minutes";

// The outer select reads the snapshot from before the insert, so the two parts never both answer.
const char* const kGrant =
    "WITH inserted AS (INSERT INTO daily_bonus_grants (device_id, local_day, reward, granted_at, claim_id)"
    " VALUES ($1, $2, $3, $4, $5) ON CONFLICT (device_id, local_day) DO NOTHING RETURNING reward)"
    " SELECT reward FROM inserted"
    " UNION ALL SELECT reward FROM daily_bonus_grants"
    " WHERE device_id = $1 AND local_day = $2 AND claim_id = $5 AND NOT EXISTS (SELECT 1 FROM inserted)";

bool stateIn(const std::string& state, std::initializer_list<const char*> prefixes) {
    for (const char* prefix : prefixes) {
        if (state.rfind(prefix, 0) == 0) return true;
    }
    return false;
}

// Connection trouble, locks and timeouts pass (BUSY); a value PostgreSQL will not store is the
// request's fault; anything else means the database is not as this service made it.
StoreFailure failureOf(PostgresConnection& connection) {
    const std::string& state = connection.lastErrorState();
    if (connection.lost())
        return {StoreFault::BUSY, "the database connection was lost: " + connection.lastError()};
    // 08 connection, 40 rollback (deadlock, serialization), 53 resources (too many connections),
    // 55P03 lock not available, 57 operator intervention (shutdown, statement timeout).
    if (stateIn(state, {"08", "40", "53", "55P03", "57"})) return {StoreFault::BUSY, connection.lastError()};
    if (stateIn(state, {"22"})) return {StoreFault::REFUSED, connection.lastError()};
    return {StoreFault::FAILED, connection.lastError()};
}

std::optional<int64_t> storedVersion(PostgresConnection& connection) {
    const auto rows = connection.query("SELECT coalesce(max(version), 0) FROM schema_version");
    if (!rows || rows->empty()) return std::nullopt;
    return asInteger(rows->front().front());
}

bool migrate(PostgresConnection& connection, std::string& error) {
    const auto failed = [&](const std::string& what) {
        error = what + ": " + connection.lastError();
        connection.runScript("ROLLBACK");
        return false;
    };
    if (!connection.runScript("BEGIN") || !connection.runScript(kMigrationLock) ||
        !connection.runScript("CREATE TABLE IF NOT EXISTS schema_version (version INTEGER NOT NULL)"))
        return failed("cannot read the schema version");
    const std::optional<int64_t> current = storedVersion(connection);
    if (!current) return failed("cannot read the schema version");
    if (*current > ServiceStore::schemaVersion()) {
        connection.runScript("ROLLBACK");
        error = "schema version " + std::to_string(*current) + " is newer than this service's " +
                std::to_string(ServiceStore::schemaVersion());
        return false;
    }
    // One transaction for every step: a failed one leaves the database at the version it had.
    for (const SchemaStep& step : migrations()) {
        if (step.version <= *current) continue;
        if (!connection.runScript(step.sql))
            return failed("migration to version " + std::to_string(step.version) + " failed");
    }
    if (!connection.runScript("DELETE FROM schema_version") ||
        !connection.execute("INSERT INTO schema_version (version) VALUES ($1)",
                            {static_cast<int64_t>(ServiceStore::schemaVersion())}) ||
        !connection.runScript("COMMIT"))
        return failed("cannot record the schema version");
    return true;
}

// A connection made after the start: used only on a database that still holds this schema.
StoreFailure setUp(PostgresConnection& connection, const std::string& setup) {
    if (!connection.runScript(setup)) return failureOf(connection);
    const std::optional<int64_t> version = storedVersion(connection);
    if (!version) return failureOf(connection);
    if (*version != ServiceStore::schemaVersion()) {
        return {StoreFault::FAILED,
                "the database does not hold schema version " + std::to_string(ServiceStore::schemaVersion())};
    }
    return {};
}

class PostgresSession : public SqlSession {
public:
    explicit PostgresSession(PostgresConnection& connection) : _connection(connection) {}
    std::optional<std::vector<Row>> query(const std::string& sql, const std::vector<Value>& values) override {
        return _connection.query(sql, values);
    }
    std::optional<int> execute(const std::string& sql, const std::vector<Value>& values) override {
        return _connection.execute(sql, values);
    }
    bool locksRows() const override { return true; }

private:
    PostgresConnection& _connection;
};

}  // namespace

PostgresStore::PostgresStore(const std::string& connectionString, const StoreOptions& options)
    : _shownName(maskedDatabaseName(connectionString)),
      _pool(connectionString, options, [setup = connectionSetup(options)](PostgresConnection& connection) {
          return setUp(connection, setup);
      }) {}

std::unique_ptr<PostgresStore> PostgresStore::open(const std::string& connectionString,
                                                   const StoreOptions& options, std::string& error) {
    const std::string shown = maskedDatabaseName(connectionString);
    std::string why;
    std::unique_ptr<PostgresStore> store(new PostgresStore(connectionString, options));
    // Made with the pool's interrupt: it is lent like any other once adopted.
    std::unique_ptr<PostgresConnection> first =
        PostgresConnection::open(connectionString, options.postgres, &store->_pool.interruption(), why);
    if (!first) {
        error = "cannot connect to the database '" + shown + "': " + why;
        return nullptr;
    }
    if (!first->runScript(connectionSetup(options)) || !migrate(*first, why)) {
        error = "database '" + shown + "': " + (why.empty() ? first->lastError() : why);
        return nullptr;
    }
    store->_pool.adopt(std::move(first));
    return store;
}

// A connection lost under the work (the server restarted, or ended it while it sat in the pool)
// gets one more try on a new connection. Each piece of work may run twice: a device's record
// is kept the same, a grant already made is found by its claim, and the token is the same token.
// A connection that did not answer in time is not tried again: that would double the wait.
bool PostgresStore::withConnection(StoreFailure& failure,
                                   const std::function<bool(PostgresConnection&)>& work) {
    for (int attempt = 0; attempt < 2; ++attempt) {
        std::optional<PostgresPool::Lease> lease = _pool.acquire(failure);
        if (!lease) return false;
        if (work(lease->connection())) return true;
        failure = failureOf(lease->connection());
        if (!lease->connection().lost()) return false;
        const bool abandoned = lease->connection().abandoned();
        lease->discard();
        if (abandoned) return false;
    }
    return false;
}

void PostgresStore::interrupt() {
    _pool.interrupt();
}

void PostgresStore::noteWrite(bool written, const StoreFailure& failure) {
    if (written) {
        _writes.noteWritten();
    } else if (failure.fault == StoreFault::FAILED) {
        _writes.noteFailed(failure.detail);
    }
}

std::optional<int> PostgresStore::grantDailyBonus(const DeviceReport& device, const std::string& claimId,
                                                  int reward, std::time_t now, StoreFailure& failure) {
    const std::string key = grantClaimKey(claimId);
    std::optional<int> answered;
    bool outcomeUnknown = false;  // the grant was sent and the connection lost before its answer
    const bool done = withConnection(failure, [&](PostgresConnection& connection) {
        const auto recorded = connection.query(
            kRecordDevice,
            {device.deviceId, device.platform, device.appVersion, device.buildVersion, device.osName,
             device.deviceName, static_cast<int64_t>(device.jailBroken ? 1 : 0), device.language,
             device.country, static_cast<int64_t>(device.timeZoneMinutes), static_cast<int64_t>(now)});
        if (!recorded) return false;
        std::optional<int> firstZone;
        if (!recorded->empty()) {
            if (const auto* zone = std::get_if<int64_t>(&recorded->front().front()))
                firstZone = static_cast<int>(*zone);
        }
        const std::string day = grantDay(now, firstZone);
        // The whole grant in one statement (its own transaction): of any number racing for the
        // key, one inserts. Its row answers the reward; else the day's grant does when it holds
        // this claim (a retry whose answer was lost), in the same round trip; else nothing.
        const auto grant = connection.query(kGrant, {device.deviceId, day, static_cast<int64_t>(reward),
                                                     static_cast<int64_t>(now), key});
        if (!grant) {
            if (connection.lost()) outcomeUnknown = true;
            return false;
        }
        answered = grant->empty() ? 0 : static_cast<int>(asInteger(grant->front().front()));
        return true;
    });
    noteWrite(done, failure);
    const char* const unknown = "the grant's commit was cut off before its outcome came back";
    if (!done) {
        if (outcomeUnknown) failure.detail = std::string(unknown) + "; " + failure.detail;
        return std::nullopt;
    }
    if (outcomeUnknown) {
        failure.detail = std::string(unknown) + (*answered > 0 ? "; its row was found: the reward is answered"
                                                               : "; no row of it was found");
    }
    return answered;
}

bool PostgresStore::saveToken(const std::string& deviceId, const std::string& token, std::time_t now,
                              StoreFailure& failure) {
    const bool saved = withConnection(failure, [&](PostgresConnection& connection) {
        return connection
            .execute(
                "INSERT INTO push_tokens (device_id, token, updated_at) VALUES ($1, $2, $3)"
                " ON CONFLICT (device_id) DO UPDATE SET token = excluded.token, updated_at = "
                "excluded.updated_at",
                {deviceId, token, static_cast<int64_t>(now)})
            .has_value();
    });
    noteWrite(saved, failure);
    return saved;
}

std::optional<Question> PostgresStore::pickQuestion(int level, StoreFailure& failure) {
    std::optional<Question> question;
    withConnection(failure, [&](PostgresConnection& connection) {
        const auto rows = connection.query(
            "SELECT id, level, question, answers, correct FROM questions WHERE level = $1 ORDER BY random() "
            "LIMIT 1",
            {static_cast<int64_t>(level)});
        if (!rows) return false;
        if (rows->empty()) return true;
        const Database::Row& row = rows->front();
        question.emplace();
        question->id = asInteger(row[0]);
        question->level = static_cast<int>(asInteger(row[1]));
        question->text = asText(row[2]);
        question->answers = parseAnswers(asText(row[3]));
        question->correct = static_cast<int>(asInteger(row[4]));
        return true;
    });
    return question;
}

bool PostgresStore::ping(StoreFailure& failure) {
    if (!withConnection(
            failure, [](PostgresConnection& connection) { return connection.query("SELECT 1").has_value(); }))
        return false;
    std::string why;
    if (!_writes.failing(why)) return true;
    if (_writes.claimProbe()) {
        // One row of the service's own, shared by every instance: the table never grows.
        StoreFailure probe;
        const bool written = withConnection(probe, [](PostgresConnection& connection) {
            return connection
                .execute(
                    "INSERT INTO service_health (id, checked_at) VALUES (1, $1)"
                    " ON CONFLICT (id) DO UPDATE SET checked_at = excluded.checked_at",
                    {static_cast<int64_t>(std::time(nullptr))})
                .has_value();
        });
        if (written) {
            _writes.noteWritten();
            return true;
        }
        if (probe.fault != StoreFault::FAILED) {
            failure = probe;
            return false;
        }
        _writes.noteFailed(probe.detail);
        why = probe.detail;
    }
    failure = {StoreFault::FAILED, "writes fail: " + why};
    return false;
}

bool PostgresStore::withSession(bool transaction, StoreFailure& failure,
                                const std::function<bool(SqlSession&)>& work) {
    StoreFailure inner;
    const bool done = withConnection(failure, [&](PostgresConnection& connection) {
        inner = {};
        PostgresSession session(connection);
        if (!transaction) return work(session);
        if (!connection.runScript("BEGIN")) return false;
        if (work(session) && connection.runScript("COMMIT")) return true;
        // The first error is the one to tell, not the rollback's.
        inner = failureOf(connection);
        if (!connection.lost()) connection.runScript("ROLLBACK");
        return false;
    });
    if (!done && inner.fault != StoreFault::NONE && failure.fault != StoreFault::BUSY) failure = inner;
    if (transaction) noteWrite(done, failure);
    return done;
}

}  // namespace service
