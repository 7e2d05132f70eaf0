// A store whose PostgreSQL connection breaks on the wire: cut just after a grant's commit, or
// gone silent in the middle of the pool's life, or stuck while the service stops.
#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <thread>

#include "PostgresTestServer.h"
#include "ServiceTestSupport.h"
#include "WireProxy.h"
#include "service/RequestRouter.h"
#include "service/ServiceStore.h"

namespace service {
namespace {

using servicetest::PostgresTestDatabase;
using servicetest::PostgresTestServer;
using servicetest::WireProxy;
using Clock = std::chrono::steady_clock;

DeviceReport phone(const std::string& id) {
    DeviceReport device;
    device.deviceId = id;
    return device;
}

class PostgresWire : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_GT(_proxy.port(), 0);
        _options.postgres.statement = std::chrono::milliseconds(400);
        _options.postgres.answerGrace = std::chrono::milliseconds(200);
        _options.postgres.idleCheck = std::chrono::milliseconds(300);
        _options.postgres.idlePing = std::chrono::milliseconds(200);
    }
    std::unique_ptr<ServiceStore> open() {
        std::string error;
        const std::string url =
            "postgresql://ovivolley@127.0.0.1:" + std::to_string(_proxy.port()) + "/" + _database.name();
        auto store = ServiceStore::open(url, error, _options);
        EXPECT_TRUE(store) << error;
        return store;
    }
    int64_t grantRows() {
        auto connection = PostgresTestServer::connect(_database.name());
        const auto rows = connection->query("SELECT count(*) FROM daily_bonus_grants");
        return rows && !rows->empty() ? std::get<int64_t>(rows->front().front()) : -1;
    }

    PostgresTestDatabase _database;
    WireProxy _proxy{PostgresTestServer::socketDir() + "/.s.PGSQL.5432"};
    StoreOptions _options;
};

// The grant is committed and its answer never arrives: the store's own retry on a new connection
// finds the row by this request's claim and answers its reward, with a note for the log; the
// game's retry of the claim gets it too; an identical request without the claim still gets 0.
TEST_F(PostgresWire, AGrantWhoseAnswerWasCutIsFoundAndAnswered) {
    _options.connections = 1;  // one connection: the proxy sees the statements in order
    auto store = open();
    ASSERT_TRUE(store);
    ServiceSettings settings;
    settings.checksumSalt = servicetest::kSalt;
    RequestRouter router(settings, *store, [] { return std::time_t{1000}; });
    for (const char* claim : {"", "a-claim-of-the-game"}) {
        const std::string device = std::string("cut-") + (*claim ? "claimed" : "unclaimed");
        _proxy.cutAt("SELECT 1");  // the grant's answer (the device's record answers INSERT 0 1)
        const Reply answered = router.handle(
            "GET", servicetest::dailyBonusTarget(device, 0) + (*claim ? std::string("&claim=") + claim : ""),
            0);
        EXPECT_EQ(answered.httpStatus, 200) << answered.reason;
        EXPECT_EQ(answered.data["reward"], 5) << answered.reason;
        EXPECT_NE(answered.reason.find("cut off"), std::string::npos) << answered.reason;
        StoreFailure failure;
        const std::string deviceId = servicetest::deviceIdOf(device);
        EXPECT_EQ(store->grantDailyBonus(phone(deviceId), "", 5, 1000, failure), 0) << failure.detail;
        if (*claim) {
            EXPECT_EQ(store->grantDailyBonus(phone(deviceId), claim, 5, 1000, failure), 5);
        }
    }
    EXPECT_EQ(_proxy.cuts(), 2);
    EXPECT_EQ(grantRows(), 2);
}

// Every connection of the pool goes silent (a half-open TCP connection: no error, no answer).
// An idle one is replaced before it is lent; one in use fails its request at the deadline, with
// BUSY, and is replaced. Nothing waits for the network's own minutes-long timeouts.
TEST_F(PostgresWire, SilentConnectionsAreReplacedWithinTheirDeadline) {
    auto store = open();
    ASSERT_TRUE(store);
    std::vector<std::future<bool>> warm;
    for (int i = 0; i < 4; ++i) {
        warm.push_back(std::async(std::launch::async, [&] {
            StoreFailure failure;
            return store->grantDailyBonus(phone("warm"), "", 5, 1000, failure).has_value();
        }));
    }
    for (auto& done : warm) EXPECT_TRUE(done.get());

    _proxy.stallOpenConnections();  // in use: the next request meets one at once
    StoreFailure failure;
    auto asked = Clock::now();
    EXPECT_FALSE(store->pickQuestion(1, failure));
    EXPECT_EQ(failure.fault, StoreFault::BUSY) << failure.detail;
    EXPECT_NE(failure.detail.find("did not answer within"), std::string::npos) << failure.detail;
    EXPECT_LT(Clock::now() - asked, std::chrono::seconds(2));

    std::this_thread::sleep_for(std::chrono::milliseconds(400));  // the other three sat idle
    for (int i = 0; i < 6; ++i) {
        asked = Clock::now();
        failure = {};
        EXPECT_TRUE(store->ping(failure)) << i << ": " << failure.detail;
        EXPECT_TRUE(store->pickQuestion(1, failure)) << i << ": " << failure.detail;
        EXPECT_LT(Clock::now() - asked, std::chrono::seconds(2));
    }
}

// A stop ends a request stuck on a silent connection at once, however long its deadline.
TEST_F(PostgresWire, AnInterruptEndsAStuckWaitAtOnce) {
    _options.connections = 1;
    _options.postgres.statement = std::chrono::seconds(30);
    auto store = open();
    ASSERT_TRUE(store);
    _proxy.stallOpenConnections();
    auto stuck = std::async(std::launch::async, [&] {
        StoreFailure failure;
        return store->grantDailyBonus(phone("stuck"), "", 5, 1000, failure).has_value();
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    const auto asked = Clock::now();
    store->interrupt();
    ASSERT_EQ(stuck.wait_for(std::chrono::seconds(2)), std::future_status::ready);
    EXPECT_LT(Clock::now() - asked, std::chrono::milliseconds(500));
    EXPECT_FALSE(stuck.get());
    StoreFailure failure;
    EXPECT_FALSE(store->ping(failure));  // and nothing new starts
    EXPECT_NE(failure.detail.find("stopping"), std::string::npos) << failure.detail;
}

}  // namespace
}  // namespace service
