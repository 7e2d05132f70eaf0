#include "service/PostgresStore.h"

#include <vector>

#include "service/DatabaseName.h"
#include "service/DayRule.h"
#include "service/QuestionAnswers.h"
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
const char* const kConnectionSetup = "SET statement_timeout = 10000";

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
StoreFailure setUp(PostgresConnection& connection) {
    if (!connection.runScript(kConnectionSetup)) return failureOf(connection);
    const std::optional<int64_t> version = storedVersion(connection);
    if (!version) return failureOf(connection);
    if (*version != ServiceStore::schemaVersion()) {
        return {StoreFault::FAILED,
                "the database does not hold schema version " + std::to_string(ServiceStore::schemaVersion())};
    }
    return {};
}

}  // namespace

PostgresStore::PostgresStore(const std::string& connectionString, const StoreOptions& options)
    : _shownName(maskedDatabaseName(connectionString)), _pool(connectionString, options, setUp) {}

std::unique_ptr<PostgresStore> PostgresStore::open(const std::string& connectionString,
                                                   const StoreOptions& options, std::string& error) {
    const std::string shown = maskedDatabaseName(connectionString);
    std::string why;
    std::unique_ptr<PostgresConnection> first = PostgresConnection::open(connectionString, 10, why);
    if (!first) {
        error = "cannot connect to the database '" + shown + "': " + why;
        return nullptr;
    }
    if (!first->runScript(kConnectionSetup) || !migrate(*first, why)) {
        error = "database '" + shown + "': " + (why.empty() ? first->lastError() : why);
        return nullptr;
    }
    std::unique_ptr<PostgresStore> store(new PostgresStore(connectionString, options));
    store->_pool.adopt(std::move(first));
    return store;
}

// A connection lost under the work (the server restarted, or ended it while it sat in the pool)
// gets one more try on a new connection. Each piece of work may run twice: a device's record
// is kept the same, a grant already made is not made again, and the token is the same token.
bool PostgresStore::withConnection(StoreFailure& failure,
                                   const std::function<bool(PostgresConnection&)>& work) {
    for (int attempt = 0; attempt < 2; ++attempt) {
        std::optional<PostgresPool::Lease> lease = _pool.acquire(failure);
        if (!lease) return false;
        if (work(lease->connection())) return true;
        failure = failureOf(lease->connection());
        if (!lease->connection().lost()) return false;
        lease->discard();
    }
    return false;
}

std::optional<bool> PostgresStore::grantDailyBonus(const DeviceReport& device, int reward, std::time_t now,
                                                   StoreFailure& failure) {
    std::optional<bool> granted;
    withConnection(failure, [&](PostgresConnection& connection) {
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
        // The whole grant in one statement: of any number racing for the key, one inserts.
        const auto inserted = connection.execute(
            "INSERT INTO daily_bonus_grants (device_id, local_day, reward, granted_at) VALUES ($1, $2, $3, "
            "$4)"
            " ON CONFLICT (device_id, local_day) DO NOTHING",
            {device.deviceId, grantDay(now, firstZone), static_cast<int64_t>(reward),
             static_cast<int64_t>(now)});
        if (!inserted) return false;
        granted = *inserted == 1;
        return true;
    });
    return granted;
}

bool PostgresStore::saveToken(const std::string& deviceId, const std::string& token, std::time_t now,
                              StoreFailure& failure) {
    return withConnection(failure, [&](PostgresConnection& connection) {
        return connection
            .execute(
                "INSERT INTO push_tokens (device_id, token, updated_at) VALUES ($1, $2, $3)"
                " ON CONFLICT (device_id) DO UPDATE SET token = excluded.token, updated_at = "
                "excluded.updated_at",
                {deviceId, token, static_cast<int64_t>(now)})
            .has_value();
    });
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
    return withConnection(
        failure, [](PostgresConnection& connection) { return connection.query("SELECT 1").has_value(); });
}

}  // namespace service
