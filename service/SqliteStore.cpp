/*
 * Keeps devices, daily bonus grants, push tokens and questions in one SQLite file behind a single
 * connection. `open` connects and migrates before a store is handed out; after that a request
 * takes `_mutex`, passes `ready`, and only then touches `_database`, which is null while the file
 * is refused. A database error goes through `failed`, which tells a lock from other faults and
 * distrusts the connection for the latter, so that the next `ready` tries `reconnect`.
 * Transactional work runs in `inTransaction`, and `noteWrite` passes the outcome of writes to
 * `_writes`, which `ping` consults.
 */
#include "service/SqliteStore.h"

#include <ctime>

#include "service/DatabaseFile.h"
#include "service/DayRule.h"
#include "service/GrantClaim.h"
#include "service/QuestionAnswers.h"
#include "service/SqlSession.h"
#include "service/StoreSchema.h"

namespace service {
namespace {

// Each entry takes the schema from the version before it to its own; a database is brought
// forward step by step, each step in its own transaction, and never moved backwards.
const std::vector<SchemaStep>& migrations() {
    // Built on the first call and shared from then on. `migrate` walks the list front to back, so
    // the versions must stay in ascending order.
    static const std::vector<SchemaStep> steps = schemaSteps(kSqlite);
    return steps;
}

// WAL mode is stored in the file, but synchronous and foreign_keys belong to a connection, so
// `connect` and `reconnect` both run this on the one they open. It has to run outside a
// transaction, where SQLite would ignore the change of foreign_keys.
const char* const kConnectionSetup =
    "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL; PRAGMA foreign_keys=ON;";

// Lends the store's open connection to the work given to `withSession`. It owns nothing, and a
// later `reconnect` destroys the Database it refers to, so a session must not be kept once the
// work has returned.
class SqliteSession : public SqlSession {
public:
    explicit SqliteSession(Database& database) : _database(database) {}
    std::optional<std::vector<Row>> query(const std::string& sql, const std::vector<Value>& values) override {
        return _database.query(sqliteParameters(sql), values);
    }
    std::optional<int> execute(const std::string& sql, const std::vector<Value>& values) override {
        return _database.execute(sqliteParameters(sql), values);
    }
    // SQLite has no row locks. Within a transaction, BEGIN IMMEDIATE already holds the write lock
    // on the whole database, so no other connection can change the rows read there before the
    // commit.
    bool locksRows() const override { return false; }

private:
    Database& _database;
};

}  // namespace

std::unique_ptr<Database> SqliteStore::connect(const std::string& path, std::chrono::milliseconds lockWait,
                                               std::string& error) {
    if (!readySqliteFile(path, error)) return nullptr;
    std::unique_ptr<Database> database = Database::open(path, error, lockWait);
    if (!database) return nullptr;
    // SQLite reads a file lazily, so one that is not a database may show itself at these first
    // statements rather than at the opening.
    if (!database->runScript(kConnectionSetup)) {
        error = "cannot set up the database '" + path + "': " + database->lastError();
        return nullptr;
    }
    return database;
}

std::unique_ptr<SqliteStore> SqliteStore::open(const std::string& path, std::chrono::milliseconds lockWait,
                                               std::string& error) {
    std::unique_ptr<Database> database = connect(path, lockWait, error);
    if (!database) return nullptr;
    std::unique_ptr<SqliteStore> store(new SqliteStore(path, lockWait, std::move(database)));
    // Nobody else holds the store yet, so `migrate` runs without `_mutex`. If it fails, the store
    // is destroyed and its connection goes with it.
    if (!store->migrate(error)) {
        error = "database '" + path + "': " + error;
        return nullptr;
    }
    return store;
}

// Call this straight after the statement that failed: it reads the connection's last error, which
// a further statement may replace. A lock is reported as BUSY and leaves the connection trusted.
// Anything else marks it distrusted but keeps `_database` in place, so that the caller can still
// roll back.
StoreFailure SqliteStore::failed() {
    if (_database->lastErrorWasLock()) return {StoreFault::BUSY, _database->lastError()};
    _distrusted = true;
    _distrustReason = _database->lastError();
    // The check is due at once: the first call after a fault reopens the file, and the one-second
    // gap starts with that attempt.
    _nextCheck = std::chrono::steady_clock::now();
    return {StoreFault::FAILED, _distrustReason};
}

// Opens the file again for a distrusted connection. Unlike `open` it creates nothing and writes
// nothing before the file has shown it is still ours: a file emptied under the service is not
// started over (every device would have its day's bonus again), only a restart does that.
bool SqliteStore::reconnect(std::string& error) {
    _database.reset();  // first: its locks would stand in the new connection's way
    std::unique_ptr<Database> database = Database::open(_path, error, _lockWait);
    if (!database) return false;
    // A new or emptied SQLite file reads as version 0 here, so the comparison below turns it away.
    const auto version = database->query("PRAGMA user_version");
    if (!version || version->empty()) {
        error = "cannot read the database '" + _path + "': " + database->lastError();
        return false;
    }
    // The version must be equal, not merely no newer as in `migrate`, because no migration runs on
    // this path.
    if (asInteger(version->front().front()) != ServiceStore::schemaVersion()) {
        error = "the database '" + _path + "' does not hold schema version " +
                std::to_string(ServiceStore::schemaVersion());
        return false;
    }
    const auto check = database->query("PRAGMA quick_check(1)");
    if (!check || check->size() != 1 || asText(check->front().front()) != "ok") {
        error = "the database '" + _path + "' fails its check: " +
                (check ? (check->empty() ? std::string("no answer") : asText(check->front().front()))
                       : database->lastError());
        return false;
    }
    // Comes after the checks because switching to WAL can write to the file.
    if (!database->runScript(kConnectionSetup)) {
        error = "cannot set up the database '" + _path + "': " + database->lastError();
        return false;
    }
    // The returns above leave `_database` null, which is harmless only because `ready` then keeps
    // `_distrusted` set and turns callers away.
    _database = std::move(database);
    return true;
}

// The caller must hold `_mutex` and must not touch `_database` when this returns false. Say a
// fault is followed by a call at 10.0 s: it tries to reopen, and if that fails, calls up to 11.0 s
// get the stored reason without touching the file.
bool SqliteStore::ready(StoreFailure& failure) {
    if (!_distrusted) return true;
    const auto now = std::chrono::steady_clock::now();
    if (now >= _nextCheck) {
        _nextCheck = now + std::chrono::seconds(1);
        std::string error;
        if (reconnect(error)) {
            _distrusted = false;
            return true;
        }
        _distrustReason = error;
    }
    failure = {StoreFault::FAILED, _distrustReason};
    return false;
}

// Runs `work` between BEGIN and COMMIT and rolls back if either `work` or the commit fails. `work`
// returns false to give up, and whatever it wrote to variables outside counts only if this returns
// true.
bool SqliteStore::inTransaction(const std::function<bool()>& work, StoreFailure& failure) {
    // IMMEDIATE takes the write lock at the start, so another program's lock is met here, before
    // any work is done, and not halfway when a read turns into a write.
    if (!_database->runScript("BEGIN IMMEDIATE")) {
        failure = failed();
        return false;
    }
    if (work() && _database->runScript("COMMIT")) return true;
    failure = failed();  // before the rollback's own error can take its place
    _database->runScript("ROLLBACK");
    return false;
}

// Runs the steps above the file's current version: a new file at 0 gets steps 1 to 4, a file at 2
// gets 3 and 4. A failed step is undone, but the steps before it stay committed, so the next start
// resumes from there.
bool SqliteStore::migrate(std::string& error) {
    const auto rows = _database->query("PRAGMA user_version");
    if (!rows || rows->empty()) {
        error = "cannot read the schema version: " + _database->lastError();
        return false;
    }
    const int64_t current = asInteger(rows->front().front());
    if (current > ServiceStore::schemaVersion()) {
        error = "schema version " + std::to_string(current) + " is newer than this service's " +
                std::to_string(ServiceStore::schemaVersion());
        return false;
    }
    StoreFailure failure;
    for (const SchemaStep& step : migrations()) {
        if (step.version <= current) continue;
        // The version is raised in the same transaction as the tables, so an interruption leaves
        // both or neither and a step is not applied twice.
        const bool done = inTransaction(
            [&] {
                // user_version takes no bound value; the number is ours, not a request's.
                return _database->runScript(step.sql) &&
                       _database->runScript("PRAGMA user_version = " + std::to_string(step.version));
            },
            failure);
        if (!done) {
            error = "migration to version " + std::to_string(step.version) + " failed: " + failure.detail;
            return false;
        }
    }
    return true;
}

// Returns the reward when this call made the grant or its claim had made it earlier, 0 when the
// day was already granted otherwise, and nothing on a failure, with `failure` set.
std::optional<int> SqliteStore::grantDailyBonus(const DeviceReport& device, const std::string& claimId,
                                                int reward, std::time_t now, StoreFailure& failure) {
    std::lock_guard<std::mutex> lock(_mutex);
    if (!ready(failure)) return std::nullopt;
    int answered = 0;
    const bool done = inTransaction(
        [&] {
            // A known device keeps its first_seen, and coalesce keeps its first zone: first seen
            // at 60 and now reporting 600, it gets 600 in time_zone_minutes, while RETURNING still
            // gives 60. Parameters ?10 and ?11 each fill two columns.
            const auto recorded = _database->query(
                "INSERT INTO devices (device_id, platform, app_version, build_version, os_name, device_name,"
                " jail_broken, language, country, time_zone_minutes, first_seen, last_seen,"
                " first_time_zone_minutes)"
                " VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?11, ?10)"
                " ON CONFLICT (device_id) DO UPDATE SET platform = excluded.platform,"
                " app_version = excluded.app_version, build_version = excluded.build_version,"
                " os_name = excluded.os_name, device_name = excluded.device_name,"
                " jail_broken = excluded.jail_broken, language = excluded.language, country = "
                "excluded.country,"
                " time_zone_minutes = excluded.time_zone_minutes, last_seen = excluded.last_seen,"
                " first_time_zone_minutes = coalesce(devices.first_time_zone_minutes,"
                " excluded.first_time_zone_minutes)"
                " RETURNING first_time_zone_minutes",
                {device.deviceId, device.platform, device.appVersion, device.buildVersion, device.osName,
                 device.deviceName, static_cast<int64_t>(device.jailBroken ? 1 : 0), device.language,
                 device.country, static_cast<int64_t>(device.timeZoneMinutes), static_cast<int64_t>(now)});
            if (!recorded) return false;
            std::optional<int> firstZone;
            if (!recorded->empty()) {
                if (const auto* zone = std::get_if<int64_t>(&recorded->front().front()))
                    firstZone = static_cast<int>(*zone);
            }
            // Counted from the first zone, so a device cannot reach another day by changing the
            // zone it reports.
            const std::string day = grantDay(now, firstZone);
            // The key (device, day) makes a second grant for the same day impossible, whatever races.
            const auto inserted = _database->execute(
                "INSERT OR IGNORE INTO daily_bonus_grants (device_id, local_day, reward, granted_at, "
                "claim_id)"
                " VALUES (?1, ?2, ?3, ?4, ?5)",
                {device.deviceId, day, static_cast<int64_t>(reward), static_cast<int64_t>(now),
                 grantClaimKey(claimId)});
            if (!inserted) return false;
            // One row means the grant is new; 0 means the key existed and the insert was ignored.
            if (*inserted == 1) {
                answered = reward;
                return true;
            }
            // Without a claim there is no way to recognise a retry, so the answer stays 0.
            if (claimId.empty()) return true;
            const auto grant = _database->query(
                "SELECT reward FROM daily_bonus_grants WHERE device_id = ?1 AND local_day = ?2 AND claim_id "
                "= ?3",
                {device.deviceId, day, claimId});
            if (!grant) return false;
            // The stored reward is answered, not the `reward` argument: a claim granted 50 is told
            // 50 again even if the reward is 70 by now.
            if (!grant->empty()) answered = static_cast<int>(asInteger(grant->front().front()));
            return true;
        },
        failure);
    noteWrite(done, failure);
    // `answered` may already be set when the commit fails, so it must not be returned then.
    if (!done) return std::nullopt;
    return answered;
}

// A BUSY failure is left out on purpose of the record: it says that another program holds the
// lock, not that writing is broken.
void SqliteStore::noteWrite(bool written, const StoreFailure& failure) {
    if (written) {
        _writes.noteWritten();
    } else if (failure.fault == StoreFault::FAILED) {
        _writes.noteFailed(failure.detail);
    }
}

bool SqliteStore::saveToken(const std::string& deviceId, const std::string& token, std::time_t now,
                            StoreFailure& failure) {
    std::lock_guard<std::mutex> lock(_mutex);
    if (!ready(failure)) return false;
    const bool saved = _database
                           ->execute(
                               "INSERT INTO push_tokens (device_id, token, updated_at) VALUES (?1, ?2, ?3)"
                               " ON CONFLICT (device_id) DO UPDATE SET token = excluded.token, updated_at = "
                               "excluded.updated_at",
                               {deviceId, token, static_cast<int64_t>(now)})
                           .has_value();
    if (!saved) failure = failed();
    noteWrite(saved, failure);
    return saved;
}

// An empty result has two meanings: with `failure` untouched there is no question at this level,
// otherwise the query or the connection failed.
std::optional<Question> SqliteStore::pickQuestion(int level, StoreFailure& failure) {
    std::lock_guard<std::mutex> lock(_mutex);
    if (!ready(failure)) return std::nullopt;
    const auto rows = _database->query(
        "SELECT id, level, question, answers, correct FROM questions WHERE level = ?1 ORDER BY random() "
        "LIMIT 1",
        {static_cast<int64_t>(level)});
    if (!rows) {
        failure = failed();
        return std::nullopt;
    }
    if (rows->empty()) return std::nullopt;
    // The indexes follow the column order of the SELECT above and must change with it.
    const Database::Row& row = rows->front();
    Question question;
    question.id = asInteger(row[0]);
    question.level = static_cast<int>(asInteger(row[1]));
    question.text = asText(row[2]);
    question.answers = parseAnswers(asText(row[3]));
    question.correct = static_cast<int>(asInteger(row[4]));
    return question;
}

bool SqliteStore::ping(StoreFailure& failure) {
    std::lock_guard<std::mutex> lock(_mutex);
    if (!ready(failure)) return false;
    // Reads the file's header: no lock to wait for, yet a file gone bad shows.
    if (!_database->query("PRAGMA user_version")) {
        failure = failed();
        return false;
    }
    std::string why;
    // With no write failure on record, the read above is proof enough and nothing is written.
    if (!_writes.failing(why)) return true;
    // When the probe is not claimed, the failure already on record is reported again.
    if (_writes.claimProbe()) {
        // One row of the service's own, the same one every time: the file does not grow with it.
        const bool written = _database
                                 ->execute(
                                     "INSERT INTO service_health (id, checked_at) VALUES (1, ?1)"
                                     " ON CONFLICT (id) DO UPDATE SET checked_at = excluded.checked_at",
                                     {static_cast<int64_t>(std::time(nullptr))})
                                 .has_value();
        if (written) {
            _writes.noteWritten();
            return true;
        }
        // This also distrusts the connection unless it was a lock, so the next call reopens the
        // file.
        const StoreFailure probe = failed();
        if (probe.fault == StoreFault::BUSY) return true;  // another program's lock: writes work
        _writes.noteFailed(probe.detail);
        why = probe.detail;
    }
    failure = {StoreFault::FAILED, "writes fail: " + why};
    return false;
}

// `work` runs with `_mutex` held, so it must use the session and never call back into this store,
// which would deadlock. Without `transaction` each statement commits on its own, a false result
// undoes nothing, and `_writes` is not told.
bool SqliteStore::withSession(bool transaction, StoreFailure& failure,
                              const std::function<bool(SqlSession&)>& work) {
    std::lock_guard<std::mutex> lock(_mutex);
    if (!ready(failure)) return false;
    SqliteSession session(*_database);
    bool done = false;
    if (transaction) {
        done = inTransaction([&] { return work(session); }, failure);
        noteWrite(done, failure);
    } else if (!(done = work(session))) {
        failure = failed();
    }
    return done;
}

}  // namespace service
