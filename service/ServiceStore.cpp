#include "service/ServiceStore.h"

#include <json/json.h>
#include <sys/stat.h>

#include <sstream>

namespace service {
namespace {

// Each entry takes the schema from the version before it to its own; a database is brought
// forward step by step, each step in its own transaction, and never moved backwards.
struct Migration {
    int version;
    const char* sql;
};

const std::vector<Migration>& migrations() {
    static const std::vector<Migration> table = {
        {1, R"sql(
CREATE TABLE devices (
    device_id TEXT PRIMARY KEY,
    platform TEXT NOT NULL,
    app_version TEXT NOT NULL,
    build_version TEXT NOT NULL,
    os_name TEXT NOT NULL,
    device_name TEXT NOT NULL,
    jail_broken INTEGER NOT NULL,
    language TEXT NOT NULL,
    country TEXT NOT NULL,
    time_zone_minutes INTEGER NOT NULL,
    first_seen INTEGER NOT NULL,
    last_seen INTEGER NOT NULL
);
CREATE TABLE daily_bonus_grants (
    device_id TEXT NOT NULL,
    local_day TEXT NOT NULL,
    reward INTEGER NOT NULL,
    granted_at INTEGER NOT NULL,
    PRIMARY KEY (device_id, local_day)
);
CREATE TABLE push_tokens (
    device_id TEXT PRIMARY KEY,
    token TEXT NOT NULL,
    updated_at INTEGER NOT NULL
);
CREATE TABLE questions (
    id INTEGER PRIMARY KEY,
    level INTEGER NOT NULL,
    question TEXT NOT NULL,
    answers TEXT NOT NULL,
    correct INTEGER NOT NULL
);
CREATE INDEX questions_by_level ON questions (level);
INSERT INTO questions (level, question, answers, correct) VALUES
    (1, 'How many eggs of one colour must touch to break?', '["Two","Three","Four","Five"]', 1),
    (1, 'What happens to eggs left without a hold on the grid?', '["They fall","They break","They turn into bombs","Nothing"]', 0),
    (2, 'Which period comes first?', '["Jurassic","Triassic","Cambrian","Cretaceous"]', 2),
    (2, 'What does hitting the Whirley pay?', '["Points","Gems","A new life","Nothing"]', 1),
    (3, 'Which period comes last?', '["Cretaceous","Jurassic","Triassic","Cambrian"]', 0),
    (3, 'How many scoring shots in a row set off the bolt?', '["Five","Seven","Nine","Twelve"]', 2);
)sql"},
    };
    return table;
}

const char* const kConnectionSetup =
    "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL; PRAGMA foreign_keys=ON;";

int64_t asInteger(const Database::Value& value) {
    const auto* number = std::get_if<int64_t>(&value);
    return number ? *number : 0;
}

std::string asText(const Database::Value& value) {
    const auto* text = std::get_if<std::string>(&value);
    return text ? *text : std::string();
}

std::vector<std::string> parseAnswers(const std::string& json) {
    Json::Value root;
    Json::CharReaderBuilder builder;
    std::string errors;
    std::vector<std::string> answers;
    std::istringstream stream(json);
    if (!Json::parseFromStream(builder, stream, &root, &errors) || !root.isArray()) return answers;
    for (const Json::Value& answer : root) answers.push_back(answer.asString());
    return answers;
}

}  // namespace

int ServiceStore::schemaVersion() {
    return migrations().back().version;
}

std::unique_ptr<Database> ServiceStore::connect(const std::string& path, std::string& error) {
    std::unique_ptr<Database> database = Database::open(path, error);
    if (!database) return nullptr;
    // Push tokens and device names are the players' data: the file is the owner's alone.
    if (path != ":memory:") chmod(path.c_str(), S_IRUSR | S_IWUSR);
    if (!database->runScript(kConnectionSetup)) {
        error = "cannot set up the database '" + path + "': " + database->lastError();
        return nullptr;
    }
    return database;
}

std::unique_ptr<ServiceStore> ServiceStore::open(const std::string& path, std::string& error) {
    std::unique_ptr<Database> database = connect(path, error);
    if (!database) return nullptr;
    std::unique_ptr<ServiceStore> store(new ServiceStore(path, std::move(database)));
    if (!store->migrate(error)) {
        error = "database '" + path + "': " + error;
        return nullptr;
    }
    return store;
}

StoreFailure ServiceStore::failed() {
    if (_database->lastErrorWasLock()) return {StoreFault::BUSY, _database->lastError()};
    _distrusted = true;
    _distrustReason = _database->lastError();
    _nextCheck = std::chrono::steady_clock::now();
    return {StoreFault::FAILED, _distrustReason};
}

// Opens the file again for a distrusted connection. Unlike `open` it creates nothing and writes
// nothing before the file has shown it is still ours: a file emptied under the service is not
// started over (every device would have its day's bonus again), only a restart does that.
bool ServiceStore::reconnect(std::string& error) {
    _database.reset();  // first: its locks would stand in the new connection's way
    std::unique_ptr<Database> database = Database::open(_path, error);
    if (!database) return false;
    const auto version = database->query("PRAGMA user_version");
    if (!version || version->empty()) {
        error = "cannot read the database '" + _path + "': " + database->lastError();
        return false;
    }
    if (asInteger(version->front().front()) != schemaVersion()) {
        error =
            "the database '" + _path + "' does not hold schema version " + std::to_string(schemaVersion());
        return false;
    }
    const auto check = database->query("PRAGMA quick_check(1)");
    if (!check || check->size() != 1 || asText(check->front().front()) != "ok") {
        error = "the database '" + _path + "' fails its check: " +
                (check ? (check->empty() ? std::string("no answer") : asText(check->front().front()))
                       : database->lastError());
        return false;
    }
    if (!database->runScript(kConnectionSetup)) {
        error = "cannot set up the database '" + _path + "': " + database->lastError();
        return false;
    }
    _database = std::move(database);
    return true;
}

bool ServiceStore::ready(StoreFailure& failure) {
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

bool ServiceStore::inTransaction(const std::function<bool()>& work, StoreFailure& failure) {
    if (!_database->runScript("BEGIN IMMEDIATE")) {
        failure = failed();
        return false;
    }
    if (work() && _database->runScript("COMMIT")) return true;
    failure = failed();  // before the rollback's own error can take its place
    _database->runScript("ROLLBACK");
    return false;
}

bool ServiceStore::migrate(std::string& error) {
    const auto rows = _database->query("PRAGMA user_version");
    if (!rows || rows->empty()) {
        error = "cannot read the schema version: " + _database->lastError();
        return false;
    }
    const int64_t current = asInteger(rows->front().front());
    if (current > schemaVersion()) {
        error = "schema version " + std::to_string(current) + " is newer than this service's " +
                std::to_string(schemaVersion());
        return false;
    }
    StoreFailure failure;
    for (const Migration& step : migrations()) {
        if (step.version <= current) continue;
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

std::optional<bool> ServiceStore::grantDailyBonus(const DeviceReport& device, const std::string& localDay,
                                                  int reward, std::time_t now, StoreFailure& failure) {
    std::lock_guard<std::mutex> lock(_mutex);
    if (!ready(failure)) return std::nullopt;
    bool granted = false;
    const bool done = inTransaction(
        [&] {
            const auto recorded = _database->execute(
                "INSERT INTO devices (device_id, platform, app_version, build_version, os_name, device_name,"
                " jail_broken, language, country, time_zone_minutes, first_seen, last_seen)"
                " VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?11)"
                " ON CONFLICT (device_id) DO UPDATE SET platform = excluded.platform,"
                " app_version = excluded.app_version, build_version = excluded.build_version,"
                " os_name = excluded.os_name, device_name = excluded.device_name,"
                " jail_broken = excluded.jail_broken, language = excluded.language, country = "
                "excluded.country,"
                " time_zone_minutes = excluded.time_zone_minutes, last_seen = excluded.last_seen",
                {device.deviceId, device.platform, device.appVersion, device.buildVersion, device.osName,
                 device.deviceName, static_cast<int64_t>(device.jailBroken ? 1 : 0), device.language,
                 device.country, static_cast<int64_t>(device.timeZoneMinutes), static_cast<int64_t>(now)});
            if (!recorded) return false;
            // The key (device, day) makes a second grant for the same day impossible, whatever races.
            const auto inserted = _database->execute(
                "INSERT OR IGNORE INTO daily_bonus_grants (device_id, local_day, reward, granted_at)"
                " VALUES (?1, ?2, ?3, ?4)",
                {device.deviceId, localDay, static_cast<int64_t>(reward), static_cast<int64_t>(now)});
            if (!inserted) return false;
            granted = *inserted == 1;
            return true;
        },
        failure);
    if (!done) return std::nullopt;
    return granted;
}

bool ServiceStore::saveToken(const std::string& deviceId, const std::string& token, std::time_t now,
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
    return saved;
}

std::optional<Question> ServiceStore::pickQuestion(int level, StoreFailure& failure) {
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
    const Database::Row& row = rows->front();
    Question question;
    question.id = asInteger(row[0]);
    question.level = static_cast<int>(asInteger(row[1]));
    question.text = asText(row[2]);
    question.answers = parseAnswers(asText(row[3]));
    question.correct = static_cast<int>(asInteger(row[4]));
    return question;
}

}  // namespace service
