// Several `ovivolley-service` programs on one PostgreSQL database, as behind a load balancer.
#ifdef OVIVOLLEY_SERVICE_BINARY

#include <gtest/gtest.h>
#include <httplib.h>
#include <json/json.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <fstream>
#include <mutex>
#include <sstream>
#include <thread>
#include <vector>

#include "PostgresTestServer.h"
#include "ServiceTestSupport.h"
#include "WireProxy.h"

namespace {

using servicetest::dailyBonusTarget;
using servicetest::parse;
using servicetest::PostgresTestDatabase;
using servicetest::PostgresTestServer;

const std::string kPassword = "Sup3rSecretPw";

// A file that does not exist yet reads as "", which lets port() poll before the program has made
// its log.
std::string readAll(const std::string& path) {
    std::ifstream file(path);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// The real program on a free loopback port, stopped (SIGTERM) with the object, and killed with
// the test process should that die first.
class ServiceProcess {
public:
    ServiceProcess(const std::string& database, const std::string& logFile) : _logFile(logFile) {
        // Port 0 lets the system pick a free port, so several instances can run side by side;
        // port() learns the real number from the log.
        std::vector<std::string> args = {
            OVIVOLLEY_SERVICE_BINARY, "--plain-http", "--port", "0", "--db", database, "--log-file", logFile};
        _pid = fork();
        if (_pid == 0) {
            // Set in the child, after the fork, because the setting is not inherited by a fork but
            // does outlast execv.
            prctl(PR_SET_PDEATHSIG, SIGKILL);
            std::vector<char*> argv;
            for (std::string& arg : args) argv.push_back(arg.data());
            argv.push_back(nullptr);
            execv(argv[0], argv.data());
            // Reached only when execv fails. It ends the child without running the test program's
            // exit handlers, where returning would leave a second copy of the tests running.
            _exit(127);
        }
    }
    ~ServiceProcess() { stop(); }
    // SIGTERM, and how long the program took to end.
    std::chrono::steady_clock::duration stop() {
        const auto asked = std::chrono::steady_clock::now();
        // Covers a second stop, such as the destructor's after a test's own, and a failed fork. It
        // must come before the kill: a pid of -1 there would signal every process the user may
        // signal.
        if (_pid <= 0) return {};
        kill(_pid, SIGTERM);
        int status = 0;
        // Blocks until the program has really ended, so the returned time covers its whole
        // shutdown, and reaps it.
        waitpid(_pid, &status, 0);
        _pid = -1;
        return std::chrono::steady_clock::now() - asked;
    }
    // A copy would hold the same pid and signal it a second time.
    ServiceProcess(const ServiceProcess&) = delete;
    ServiceProcess& operator=(const ServiceProcess&) = delete;

    // The port from the log's "listening" line; 0 when it did not start within a few seconds.
    int port() {
        // At most 100 tries 50 ms apart, about 5 seconds. A port once found is kept, so later
        // calls do not read the log again.
        for (int tries = 0; tries < 100 && _port == 0; ++tries) {
            std::istringstream lines(readAll(_logFile));
            for (std::string line; std::getline(lines, line);) {
                const Json::Value entry = parse(line);
                if (entry["event"] != "listening") continue;
                const std::string url = entry["url"].asString();
                // The last colon is the one before the port: a url ending in ":40123" gives 40123.
                _port = std::stoi(url.substr(url.rfind(':') + 1));
            }
            if (_port == 0) std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return _port;
    }
    std::string log() const { return readAll(_logFile); }

private:
    std::string _logFile;
    pid_t _pid = -1;
    int _port = 0;
};

class PostgresInstances : public ::testing::Test {
protected:
    // All programs are launched before the first is waited for, so their starts on the fresh
    // database overlap. A failed ASSERT leaves only this helper, which is why callers wrap it in
    // ASSERT_NO_FATAL_FAILURE.
    void startServices(int count) {
        for (int i = 0; i < count; ++i) {
            _services.push_back(std::make_unique<ServiceProcess>(
                _database.url(kPassword), _dir.file("service-" + std::to_string(i) + ".log")));
        }
        for (auto& service : _services) ASSERT_GT(service->port(), 0) << service->log();
    }
    // Every log line of every instance, none with the password.
    void expectNoPasswordLogged() {
        for (auto& service : _services) {
            const std::string log = service->log();
            EXPECT_EQ(log.find(kPassword), std::string::npos) << log;
            // The masked form has to be there too; an empty log would pass the check above.
            EXPECT_NE(log.find("ovivolley:***@"), std::string::npos) << log;
        }
    }

    // Members are destroyed in reverse order: the services stop first, then the database is
    // dropped, and the folder with their logs goes last.
    servicetest::TempDir _dir;
    PostgresTestDatabase _database;
    std::vector<std::unique_ptr<ServiceProcess>> _services;
};

// 3 × 20 clients at once, each asking for the same device's bonus, round after round.
TEST_F(PostgresInstances, ThreeServicesOnOneDatabaseGrantADeviceOnce) {
    constexpr int kClientsEach = 20, kRounds = 5;
    ASSERT_NO_FATAL_FAILURE(startServices(3));
    for (int round = 0; round < kRounds; ++round) {
        const std::string device = "shared-phone-" + std::to_string(round);
        std::atomic<int> granted{0}, refused{0};
        std::mutex gateMutex;
        std::condition_variable gateOpened;
        bool open = false;
        std::vector<std::thread> clients;
        for (auto& service : _services) {
            for (int c = 0; c < kClientsEach; ++c) {
                // The port is looked up here on the main thread and captured by value, so no
                // client thread touches the ServiceProcess.
                clients.emplace_back([&, port = service->port(), c] {
                    httplib::Client http("127.0.0.1", port);
                    http.set_read_timeout(20, 0);
                    // Each zone a client may claim: the day stays the one of the first.
                    const std::string target = dailyBonusTarget(device, c % 2 == 0 ? 0 : -720);
                    {
                        std::unique_lock<std::mutex> lock(gateMutex);
                        // The condition is checked before sleeping, so a client that comes after
                        // the notify passes straight through instead of waiting forever.
                        gateOpened.wait(lock, [&] { return open; });
                    }
                    const auto answer = http.Get(target.c_str());
                    if (!answer || answer->status != 200 || parse(answer->body)["status"] != 0) {
                        ++refused;
                        return;
                    }
                    // The other 59 of a round's 60 clients should get a good answer with another
                    // reward, and are counted in neither total.
                    if (parse(answer->body)["data"]["reward"].asInt() == 5) ++granted;
                });
            }
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(100));  // every client at the gate
        {
            std::lock_guard<std::mutex> lock(gateMutex);
            open = true;
        }
        gateOpened.notify_all();
        // The threads use this round's locals by reference, so all must end before the counts are
        // read and the locals go.
        for (std::thread& client : clients) client.join();
        EXPECT_EQ(refused.load(), 0) << device;
        EXPECT_EQ(granted.load(), 1) << device;
    }
    auto observer = PostgresTestServer::connect(_database.name());
    const auto rows = observer->query("SELECT count(*), count(DISTINCT device_id) FROM daily_bonus_grants");
    ASSERT_TRUE(rows) << observer->lastError();
    // Both counts are needed: 5 rows with only 4 distinct devices would mean that one device was
    // granted twice and another not at all.
    EXPECT_EQ(rows->front()[0], service::Database::Value(int64_t{kRounds}));
    EXPECT_EQ(rows->front()[1], service::Database::Value(int64_t{kRounds}));
    expectNoPasswordLogged();
}

// A load balancer's view of one instance while its database goes away and comes back.
// A request waits on a connection gone silent (its deadline is seconds away): SIGTERM still ends
// the program at once.
TEST_F(PostgresInstances, SigtermEndsTheProgramAtOnceWhileARequestWaitsOnASilentDatabase) {
    // Stands between the service and the server's socket, so the connection can fall silent
    // without being closed.
    servicetest::WireProxy proxy(PostgresTestServer::socketDir() + "/.s.PGSQL.5432");
    ServiceProcess service(
        "postgresql://ovivolley@127.0.0.1:" + std::to_string(proxy.port()) + "/" + _database.name(),
        _dir.file("stuck.log"));
    ASSERT_GT(service.port(), 0) << service.log();
    httplib::Client warm("127.0.0.1", service.port());
    // Has the service answer once before the proxy stalls the connections open by then.
    ASSERT_TRUE(warm.Get("/healthz"));
    proxy.stallOpenConnections();
    // The request blocks, so it needs its own thread. Its answer is ignored, as the program is
    // stopped while it waits.
    std::thread stuck([port = service.port()] {
        httplib::Client http("127.0.0.1", port);
        http.set_read_timeout(20, 0);
        http.Get(dailyBonusTarget("stuck", 0).c_str());
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    // An EXPECT, so that a failure still reaches the join below; destroying a thread not yet
    // joined would end the whole test program.
    EXPECT_LT(service.stop(), std::chrono::milliseconds(1500)) << service.log();
    stuck.join();
}

TEST_F(PostgresInstances, HealthzAndBusyFollowTheDatabaseWithoutARestart) {
    ASSERT_NO_FATAL_FAILURE(startServices(1));
    httplib::Client http("127.0.0.1", _services[0]->port());
    const auto healthy = http.Get("/healthz");
    ASSERT_TRUE(healthy);
    EXPECT_EQ(healthy->status, 200);
    EXPECT_EQ(parse(healthy->body)["data"]["database"], "ok");

    // Ends the open connections and bars new ones, so the service cannot simply reconnect before
    // the next two requests.
    _database.cutOff();
    const auto sick = http.Get("/healthz");
    ASSERT_TRUE(sick);
    EXPECT_EQ(sick->status, 503);
    EXPECT_EQ(sick->get_header_value("Retry-After"), "5");
    const auto busy = http.Get(dailyBonusTarget("phone").c_str());
    ASSERT_TRUE(busy);
    EXPECT_EQ(busy->status, 503);
    EXPECT_EQ(busy->get_header_value("Retry-After"), "5");
    EXPECT_EQ(parse(busy->body)["message"], "The service is busy, please try again in a moment.");

    _database.reopen();
    int status = 0;
    // Gives the service about 5 seconds to recover, 50 tries 100 ms apart; a request without an
    // answer counts as status 0 and is tried again.
    for (int tries = 0; tries < 50 && status != 200; ++tries) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        const auto again = http.Get("/healthz");
        status = again ? again->status : 0;
    }
    EXPECT_EQ(status, 200);
    const auto granted = http.Get(dailyBonusTarget("phone").c_str());
    ASSERT_TRUE(granted);
    // The same device as in the request answered 503: the full reward shows that the failed
    // attempt did not use up the day's bonus.
    EXPECT_EQ(parse(granted->body)["data"]["reward"].asInt(), 5);
    expectNoPasswordLogged();
}

}  // namespace

#endif  // OVIVOLLEY_SERVICE_BINARY
