// One suite, both stores: what the router relies on holds for SQLite and for PostgreSQL alike.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <functional>
#include <memory>
#include <thread>

#include "PostgresTestServer.h"
#include "ServiceTestSupport.h"
#include "service/Database.h"
#include "service/RequestRouter.h"
#include "service/ServiceStore.h"

namespace service {
namespace {

using servicetest::utc;
using Rows = std::vector<Database::Row>;

// A database of the kind under test, and a way to look at it and to take it away from the store.
class Backend {
public:
    virtual ~Backend() = default;
    // The --db text of a fresh, empty database.
    virtual std::string database() = 0;
    // Fixed SQL run outside the store; and a query's rows.
    virtual bool run(const std::string& sql) = 0;
    virtual Rows rows(const std::string& sql) = 0;
    // The SQL that says which schema version the database holds.
    virtual std::string setSchemaVersion(int version) = 0;
    // The store's database stops answering (a lock held elsewhere; every connection ended and no
    // new one allowed), and answers again.
    virtual void cutOff() = 0;
    virtual void restore() = 0;
    // Writes fail from now on (a file-size limit, a read-only server) while reads still work; or
    // work again.
    virtual void failWrites(bool fail) = 0;
};

class SqliteBackend : public Backend {
public:
    std::string database() override { return _dir.file("service.db"); }
    bool run(const std::string& sql) override { return connection().runScript(sql); }
    Rows rows(const std::string& sql) override {
        const auto found = connection().query(sql);
        EXPECT_TRUE(found) << sql << ": " << connection().lastError();
        return found ? *found : Rows();
    }
    std::string setSchemaVersion(int version) override {
        return "PRAGMA user_version = " + std::to_string(version);
    }
    void cutOff() override { ASSERT_TRUE(run("BEGIN EXCLUSIVE")) << connection().lastError(); }
    void restore() override { ASSERT_TRUE(run("COMMIT")) << connection().lastError(); }
    // As under `ulimit -f`: the database's files may be rewritten, not grown (its journal grows
    // with every write, reads still work); the signal that comes with it ignored.
    void failWrites(bool fail) override {
        if (fail) {
            // Held open, so that no close of the store's own connection empties the journal:
            // otherwise a write may fit again in the space that frees.
            ASSERT_TRUE(run("SELECT count(*) FROM sqlite_master"));
            std::error_code unknown;
            uintmax_t largest = 0;
            for (const char* suffix : {"", "-wal", "-shm"}) {
                const uintmax_t size = std::filesystem::file_size(database() + suffix, unknown);
                if (!unknown) largest = std::max(largest, size);
            }
            getrlimit(RLIMIT_FSIZE, &_limit);
            _signal = std::signal(SIGXFSZ, SIG_IGN);
            rlimit capped = _limit;
            capped.rlim_cur = static_cast<rlim_t>(largest);
            ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &capped), 0);
        } else {
            ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &_limit), 0);
            std::signal(SIGXFSZ, _signal);
        }
    }

private:
    rlimit _limit{};
    void (*_signal)(int) = SIG_DFL;
    Database& connection() {
        std::string error;
        if (!_connection) _connection = Database::open(database(), error);
        return *_connection;
    }
    servicetest::TempDir _dir;
    std::unique_ptr<Database> _connection;
};

class PostgresBackend : public Backend {
public:
    std::string database() override { return _database.url(); }
    bool run(const std::string& sql) override {
        auto connection = servicetest::PostgresTestServer::connect(_database.name());
        return connection && connection->runScript(sql);
    }
    Rows rows(const std::string& sql) override {
        auto connection = servicetest::PostgresTestServer::connect(_database.name());
        const auto found = connection ? connection->query(sql) : std::nullopt;
        EXPECT_TRUE(found) << sql;
        return found ? *found : Rows();
    }
    std::string setSchemaVersion(int version) override {
        return "CREATE TABLE IF NOT EXISTS schema_version (version INTEGER NOT NULL); DELETE FROM "
               "schema_version;"
               " INSERT INTO schema_version VALUES (" +
               std::to_string(version) + ")";
    }
    void cutOff() override { _database.cutOff(); }
    void restore() override { _database.reopen(); }
    // The setting holds for new sessions: the store's are ended, and it makes new ones.
    void failWrites(bool fail) override {
        servicetest::PostgresTestDatabase::admin(
            "ALTER DATABASE " + _database.name() +
            (fail ? " SET default_transaction_read_only = on" : " RESET default_transaction_read_only"));
        _database.cutOff();
        _database.reopen();
    }

private:
    servicetest::PostgresTestDatabase _database;
};

struct BackendKind {
    const char* name;
    std::function<std::unique_ptr<Backend>()> make;
};

// Names the backend in the test list rather than its bytes.
void PrintTo(const BackendKind& kind, std::ostream* out) {
    *out << kind.name;
}

class StoreContract : public ::testing::TestWithParam<BackendKind> {
protected:
    void SetUp() override {
        _backend = GetParam().make();
        std::string error;
        _store = ServiceStore::open(_backend->database(), error);
        ASSERT_TRUE(_store) << error;
    }
    DeviceReport device(const std::string& id, int zone) {
        DeviceReport report;
        report.deviceId = id;
        report.platform = "android";
        report.deviceName = "Phone";
        report.timeZoneMinutes = zone;
        return report;
    }
    // Whether the store granted the day's bonus to a request without a claim id.
    std::optional<bool> grant(const std::string& id, int zone, std::time_t now) {
        const auto reward = claim(id, "", now, zone);
        if (!reward) return std::nullopt;
        return *reward == 5;
    }
    // The reward answered to a request with `claimId`, granting 5.
    std::optional<int> claim(const std::string& id, const std::string& claimId, std::time_t now,
                             int zone = 0) {
        StoreFailure failure;
        const auto reward = _store->grantDailyBonus(device(id, zone), claimId, 5, now, failure);
        EXPECT_EQ(reward.has_value(), failure.fault == StoreFault::NONE) << failure.detail;
        _lastFailure = failure;
        return reward;
    }
    int64_t count(const std::string& sql) {
        const Rows found = _backend->rows(sql);
        return found.empty() ? -1 : std::get<int64_t>(found.front().front());
    }

    std::unique_ptr<Backend> _backend;
    std::unique_ptr<ServiceStore> _store;
    StoreFailure _lastFailure;
};

// The day is the one of the zone the device was first seen in, whatever zone it sends later.
TEST_P(StoreContract, OneGrantADayOfTheZoneTheDeviceWasFirstSeenIn) {
    const std::time_t start = utc(2026, 12, 24, 5, 0);
    const struct {
        const char* device;
        int zone;
        int minutesLater;
        bool granted;
    } steps[] = {
        {"traveller", 0, 0, true},                 // first seen in UTC: its day is the 24th
        {"traveller", -720, 0, false},             // same second, a zone still on the 23rd
        {"traveller", 840, 0, false},              // nor a zone already on the 25th
        {"traveller", -720, 18 * 60 + 59, false},  // 23:59 UTC: still the 24th
        {"traveller", -720, 19 * 60, true},        // midnight UTC: the 25th
        {"east", 840, 0, true},                    // first seen in UTC+14: 19:00 on the 24th
        {"east", 0, 4 * 60 + 59, false},           // 23:59 there
        {"east", 0, 5 * 60, true},                 // its 25th, while UTC's is still the 24th
    };
    for (const auto& step : steps) {
        EXPECT_EQ(grant(step.device, step.zone, start + step.minutesLater * 60), step.granted)
            << step.device << " at zone " << step.zone << ", +" << step.minutesLater << " min";
    }
    const Rows days = _backend->rows(
        "SELECT local_day FROM daily_bonus_grants WHERE device_id = 'traveller' ORDER BY local_day");
    ASSERT_EQ(days.size(), 2u);
    EXPECT_EQ(std::get<std::string>(days[0][0]), "2026-12-24");
    EXPECT_EQ(std::get<std::string>(days[1][0]), "2026-12-25");
}

TEST_P(StoreContract, RequestsRacingForOneNewDeviceGrantItOnce) {
    constexpr int kThreads = 12;
    const std::time_t now = utc(2026, 12, 24, 5, 0);
    std::atomic<int> granted{0}, failed{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            StoreFailure failure;
            const int zones[] = {0, -720, 840};
            const auto answer = _store->grantDailyBonus(device("racer", zones[t % 3]), "", 5, now, failure);
            if (!answer) ++failed;
            if (answer.value_or(0) > 0) ++granted;
        });
    }
    for (std::thread& t : threads) t.join();
    EXPECT_EQ(failed.load(), 0);
    EXPECT_EQ(granted.load(), 1);
    EXPECT_EQ(count("SELECT count(*) FROM daily_bonus_grants"), 1);
}

// A claim id names one claim: its retry (the answer was lost) is answered with the grant's
// reward; an identical request without it, or with another id, is not; the next day is a new claim.
TEST_P(StoreContract, AClaimsRetryIsAnsweredWithItsRewardAndNothingElseIs) {
    const std::time_t now = utc(2026, 12, 24, 5, 0);
    const struct {
        const char* claimId;
        std::time_t at;
        int reward;
    } steps[] = {
        {"first-claim-1", now, 5},          // granted
        {"first-claim-1", now + 900, 5},    // its retry
        {"", now + 1800, 0},                // the same device, no claim: as before
        {"second-claim-2", now + 2700, 0},  // a new claim the same day
        {"first-claim-1", now + 3600, 5},   // the first one's retry still
        {"first-claim-1", now + 86400, 5},  // the next day: a new grant
        {"first-claim-1", now + 86401, 5},
    };
    for (const auto& step : steps) {
        EXPECT_EQ(claim("claimer", step.claimId, step.at), step.reward)
            << "'" << step.claimId << "' at +" << step.at - now << " s: " << _lastFailure.detail;
    }
    EXPECT_EQ(count("SELECT count(*) FROM daily_bonus_grants"), 2);
    EXPECT_EQ(count("SELECT count(*) FROM daily_bonus_grants WHERE claim_id = 'first-claim-1'"), 2);
    EXPECT_EQ(claim("other", "first-claim-1", now), 5);  // a claim id is the device's own
    EXPECT_EQ(claim("other", "first-claim-1", now), 5);
    EXPECT_EQ(claim("claimer", "", now + 86402), 0);
}

TEST_P(StoreContract, TokensQuestionsAndTextThatLooksLikeSql) {
    StoreFailure failure;
    const std::string id = "x'); DROP TABLE push_tokens;--";
    ASSERT_TRUE(_store->saveToken(id, "token-1", 100, failure)) << failure.detail;
    ASSERT_TRUE(_store->saveToken(id, "token-2' OR '1'='1", 200, failure)) << failure.detail;
    const Rows tokens = _backend->rows("SELECT device_id, token, updated_at FROM push_tokens");
    ASSERT_EQ(tokens.size(), 1u);
    EXPECT_EQ(tokens[0][0], Database::Value(id));
    EXPECT_EQ(tokens[0][1], Database::Value(std::string("token-2' OR '1'='1")));
    EXPECT_EQ(tokens[0][2], Database::Value(int64_t{200}));

    for (int level = 1; level <= 3; ++level) {
        const std::optional<Question> question = _store->pickQuestion(level, failure);
        ASSERT_TRUE(question) << failure.detail;
        EXPECT_EQ(question->level, level);
        EXPECT_FALSE(question->text.empty());
        EXPECT_EQ(question->answers.size(), 4u);
        EXPECT_LT(question->correct, 4);
    }
    EXPECT_FALSE(_store->pickQuestion(99, failure));
    EXPECT_EQ(failure.fault, StoreFault::NONE);
    EXPECT_TRUE(_store->ping(failure)) << failure.detail;
}

// A database of the first schema, with a device last seen in UTC-12 and granted on its 23rd.
TEST_P(StoreContract, AnOlderSchemaIsMigratedAndItsDevicesKeepTheirZone) {
    auto backend = GetParam().make();
    ASSERT_TRUE(backend->run(R"sql(
CREATE TABLE devices (device_id TEXT PRIMARY KEY, platform TEXT NOT NULL, app_version TEXT NOT NULL,
    build_version TEXT NOT NULL, os_name TEXT NOT NULL, device_name TEXT NOT NULL,
    jail_broken INTEGER NOT NULL, language TEXT NOT NULL, country TEXT NOT NULL,
    time_zone_minutes INTEGER NOT NULL, first_seen BIGINT NOT NULL, last_seen BIGINT NOT NULL);
CREATE TABLE daily_bonus_grants (device_id TEXT NOT NULL, local_day TEXT NOT NULL, reward INTEGER NOT NULL,
    granted_at BIGINT NOT NULL, PRIMARY KEY (device_id, local_day));
CREATE TABLE push_tokens (device_id TEXT PRIMARY KEY, token TEXT NOT NULL, updated_at BIGINT NOT NULL);
CREATE TABLE questions (id INTEGER PRIMARY KEY, level INTEGER NOT NULL, question TEXT NOT NULL,
    answers TEXT NOT NULL, correct INTEGER NOT NULL);
INSERT INTO devices VALUES ('old-phone', 'android', '1', '1', 'os', 'Old', 0, 'en', 'US', -720, 1, 1);
INSERT INTO daily_bonus_grants VALUES ('old-phone', '2026-12-23', 5, 1);
)sql" + backend->setSchemaVersion(1)));
    std::string error;
    auto migrated = ServiceStore::open(backend->database(), error);
    ASSERT_TRUE(migrated) << error;
    _store = std::move(migrated);
    _backend = std::move(backend);
    EXPECT_EQ(count("SELECT first_time_zone_minutes FROM devices"), -720);
    const std::time_t now = utc(2026, 12, 24, 5, 0);  // the 24th in UTC, 17:00 on the 23rd in UTC-12
    EXPECT_EQ(grant("old-phone", 0, now), false);
    EXPECT_EQ(claim("old-phone", "some-claim-1", now), 0);  // a grant from before claims is no claim's
    EXPECT_EQ(count("SELECT count(*) FROM daily_bonus_grants WHERE claim_id IS NULL"), 1);
    EXPECT_EQ(grant("new-phone", 0, now), true);
    _store.reset();
    ASSERT_TRUE(ServiceStore::open(_backend->database(), error)) << error;  // nothing to migrate twice

    ASSERT_TRUE(_backend->run(_backend->setSchemaVersion(ServiceStore::schemaVersion() + 1)));
    EXPECT_FALSE(ServiceStore::open(_backend->database(), error));
    EXPECT_NE(error.find("is newer than this service's"), std::string::npos) << error;
}

TEST_P(StoreContract, ADatabaseOutOfReachAnswersBusyThenServesAgain) {
    const std::time_t now = utc(2026, 12, 24, 5, 0);
    ASSERT_EQ(grant("before", 0, now), true);
    _backend->cutOff();
    EXPECT_FALSE(grant("during", 0, now));
    EXPECT_EQ(_lastFailure.fault, StoreFault::BUSY) << _lastFailure.detail;
    _backend->restore();
    // Served again by the same store, within a few seconds (a new connection is tried each second).
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    std::optional<bool> again;
    while (!(again = grant("during", 0, now)) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_EQ(again, true) << _lastFailure.detail;
    EXPECT_EQ(grant("before", 0, now), false);  // the records from before are still there
}

TEST_P(StoreContract, HealthzAnswersWhileTheDatabaseDoes) {
    ServiceSettings settings;
    settings.checksumSalt = servicetest::kSalt;
    RequestRouter router(settings, *_store, [] { return std::time_t{0}; });
    const Reply healthy = router.handle("GET", "/healthz", 0);
    EXPECT_EQ(healthy.httpStatus, 200);
    EXPECT_EQ(envelopeText(healthy), R"({"data":{"database":"ok"},"message":"","status":0})");
    EXPECT_EQ(router.handle("HEAD", "/healthz", 0).httpStatus, 200);
    EXPECT_EQ(router.handle("POST", "/healthz", 0).httpStatus, 405);
    EXPECT_TRUE(RequestRouter::knowsPath("/healthz"));  // never a file of a web root
}

// A load balancer polls /healthz: while the latest writes fail it must take the instance out
// (503), and put it back once writes work, though no claim reaches the instance in between.
TEST_P(StoreContract, HealthzAnswers503WhileWritesFailAnd200OnceTheyWork) {
    ServiceSettings settings;
    settings.checksumSalt = servicetest::kSalt;
    RequestRouter router(settings, *_store, [] { return std::time_t{1000}; });
    ASSERT_EQ(router.handle("GET", "/healthz", 0).httpStatus, 200);
    _backend->failWrites(true);
    Reply claimed;
    for (int i = 0; i < 100 && claimed.httpStatus != 503; ++i)
        claimed = router.handle("GET", servicetest::dailyBonusTarget("writer-" + std::to_string(i), 0), 0);
    ASSERT_EQ(claimed.httpStatus, 503) << "writes never failed";
    Reply health = router.handle("GET", "/healthz", 0);
    EXPECT_EQ(health.httpStatus, 503) << health.reason;
    EXPECT_NE(health.reason.find("writes fail"), std::string::npos) << health.reason;
    EXPECT_EQ(router.handle("GET", "/healthz", 0).httpStatus, 503);  // the next probe waits a second
    _backend->failWrites(false);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(4);
    while ((health = router.handle("GET", "/healthz", 0)).httpStatus != 200 &&
           std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_EQ(health.httpStatus, 200) << health.reason;
    EXPECT_EQ(router.handle("GET", servicetest::dailyBonusTarget("writer-after", 0), 0).httpStatus, 200);
    EXPECT_EQ(count("SELECT count(*) FROM daily_bonus_grants WHERE device_id = '" +
                    servicetest::deviceIdOf("writer-after") + "'"),
              1);
    EXPECT_EQ(count("SELECT count(*) FROM service_health"), 1);  // its one row, nothing of a caller's
}

INSTANTIATE_TEST_SUITE_P(Sqlite, StoreContract,
                         ::testing::Values(BackendKind{"Sqlite",
                                                       [] { return std::make_unique<SqliteBackend>(); }}),
                         [](const auto& test) { return std::string(test.param.name); });
INSTANTIATE_TEST_SUITE_P(Postgres, StoreContract,
                         ::testing::Values(BackendKind{"Postgres",
                                                       [] { return std::make_unique<PostgresBackend>(); }}),
                         [](const auto& test) { return std::string(test.param.name); });

}  // namespace
}  // namespace service
