// What only the PostgreSQL store has: a bounded pool, a password to keep out of sight, a server
// that refuses text that is not UTF-8, and a database that can be emptied under a running store.
#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <thread>

#include "PostgresTestServer.h"
#include "ServiceTestSupport.h"
#include "service/RequestRouter.h"
#include "service/ServiceStore.h"

namespace service {
namespace {

using servicetest::PostgresTestDatabase;
using servicetest::PostgresTestServer;

DeviceReport phone(const std::string& id) {
    DeviceReport device;
    device.deviceId = id;
    return device;
}

TEST(PostgresStore, APoolWithEveryConnectionInUseAnswersBusyAfterItsWait) {
    PostgresTestDatabase database;
    std::string error;
    StoreOptions options;
    options.connections = 1;
    options.connectionWait = std::chrono::milliseconds(300);
    auto store = ServiceStore::open(database.url(), error, options);
    ASSERT_TRUE(store) << error;
    StoreFailure failure;
    ASSERT_EQ(store->grantDailyBonus(phone("held"), "", 5, 1000, failure), 5) << failure.detail;

    // Another program holds the device's row: the store's only connection waits on it.
    auto other = PostgresTestServer::connect(database.name());
    ASSERT_TRUE(other->runScript("BEGIN; SELECT * FROM devices FOR UPDATE")) << other->lastError();
    auto waiting = std::async(std::launch::async, [&] {
        StoreFailure ignored;
        return store->grantDailyBonus(phone("held"), "", 5, 1000, ignored);
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    const auto asked = std::chrono::steady_clock::now();
    EXPECT_FALSE(store->pickQuestion(1, failure));
    EXPECT_EQ(failure.fault, StoreFault::BUSY);
    EXPECT_NE(failure.detail.find("all 1 database connections"), std::string::npos) << failure.detail;
    EXPECT_GE(std::chrono::steady_clock::now() - asked, std::chrono::milliseconds(250));

    ASSERT_TRUE(other->runScript("COMMIT"));
    EXPECT_EQ(waiting.get(), 0);  // the day's grant was had before
    failure = {};
    EXPECT_TRUE(store->pickQuestion(1, failure)) << failure.detail;
}

TEST(PostgresStore, ThePasswordIsNeverShown) {
    PostgresTestDatabase database;
    const std::string password = "Sup3rSecretPw";
    std::string error;
    auto store = ServiceStore::open(database.url(password), error);
    ASSERT_TRUE(store) << error;
    EXPECT_EQ(store->shownName().find(password), std::string::npos) << store->shownName();
    EXPECT_NE(store->shownName().find("ovivolley:***@"), std::string::npos) << store->shownName();

    const std::string missing = PostgresTestServer::url("no_such_database", password);
    EXPECT_FALSE(ServiceStore::open(missing, error));
    EXPECT_NE(error.find("no_such_database"), std::string::npos) << error;
    EXPECT_EQ(error.find(password), std::string::npos) << error;
}

// The UTF-8 database will not hold such a name: the request is refused (400), the service is fine.
TEST(PostgresStore, TextThatIsNotUtf8IsTheRequestsFault) {
    PostgresTestDatabase database;
    std::string error;
    auto store = ServiceStore::open(database.url(), error);
    ASSERT_TRUE(store) << error;
    ServiceSettings settings;
    settings.checksumSalt = servicetest::kSalt;
    RequestRouter router(settings, *store, [] { return std::time_t{1000}; });
    const Reply refused = router.handle("GET", servicetest::dailyBonusTarget("p", 0, "Caf\xe9 phone"), 0);
    EXPECT_EQ(refused.httpStatus, 400);
    EXPECT_EQ(refused.status, ApiStatus::API_REFUSED);
    EXPECT_EQ(router.handle("GET", servicetest::dailyBonusTarget("p", 0, "Caf\xc3\xa9 phone"), 0).httpStatus,
              200);
}

// As with a SQLite file emptied under the service: refused, not started over with every
// device's bonus due again; a restart migrates it afresh.
TEST(PostgresStore, ADatabaseEmptiedUnderTheStoreIsRefusedNotStartedOver) {
    PostgresTestDatabase database;
    std::string error;
    auto store = ServiceStore::open(database.url(), error);
    ASSERT_TRUE(store) << error;
    StoreFailure failure;
    ASSERT_EQ(store->grantDailyBonus(phone("p"), "", 5, 1000, failure), 5) << failure.detail;
    auto other = PostgresTestServer::connect(database.name());
    ASSERT_TRUE(other->runScript("DROP SCHEMA public CASCADE; CREATE SCHEMA public"));
    other.reset();
    database.cutOff();
    database.reopen();
    EXPECT_FALSE(store->grantDailyBonus(phone("p"), "", 5, 1000, failure));
    EXPECT_EQ(failure.fault, StoreFault::FAILED) << failure.detail;
    EXPECT_FALSE(store->ping(failure));
    store.reset();
    store = ServiceStore::open(database.url(), error);
    ASSERT_TRUE(store) << error;
    EXPECT_EQ(store->grantDailyBonus(phone("p"), "", 5, 1000, failure), 5) << failure.detail;
}

}  // namespace
}  // namespace service
