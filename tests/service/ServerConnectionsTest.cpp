// The service against slow, silent and greedy clients: they are closed in their time, capped,
// and never keep the others or a stop waiting.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <json/json.h>
#include <netinet/in.h>
#include <openssl/ssl.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "ServiceTestSupport.h"
#include "service/WebService.h"

namespace service {
namespace {

using namespace std::chrono_literals;
using servicetest::connectTo;
using SteadyClock = std::chrono::steady_clock;
using servicetest::parse;

double secondsSince(SteadyClock::time_point start) {
    return std::chrono::duration<double>(SteadyClock::now() - start).count();
}

void sendText(int fd, const std::string& text) {
    [[maybe_unused]] const ssize_t sent = send(fd, text.data(), text.size(), MSG_NOSIGNAL);
}

// Waits for the server to end the connection, taking whatever it sends first (an answer, TLS's
// close_notify); false when it is still open at `limit`.
bool endsWithin(int fd, std::chrono::milliseconds limit, std::string* received = nullptr) {
    const auto until = SteadyClock::now() + limit;
    for (auto left = limit; left > 0ms;
         left = std::chrono::duration_cast<std::chrono::milliseconds>(until - SteadyClock::now())) {
        pollfd watched{fd, POLLIN, 0};
        if (poll(&watched, 1, static_cast<int>(left.count())) <= 0) continue;
        char buffer[4096];
        const ssize_t got = recv(fd, buffer, sizeof buffer, 0);
        if (got <= 0) return true;
        if (received) received->append(buffer, static_cast<size_t>(got));
    }
    return false;
}

// A TLS client made by hand, so that it can stop half-way through a request.
class TlsClient {
public:
    TlsClient(SSL_CTX* context, int port) : _fd(connectTo(port)), _ssl(SSL_new(context)) {
        timeval wait{5, 0};  // a handshake the service never finishes fails the test, not hangs it
        setsockopt(_fd, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
        SSL_set_fd(_ssl, _fd);
        _connected = _fd >= 0 && SSL_connect(_ssl) == 1;
    }
    ~TlsClient() {
        SSL_free(_ssl);
        if (_fd >= 0) close(_fd);
    }
    TlsClient(const TlsClient&) = delete;
    TlsClient& operator=(const TlsClient&) = delete;

    bool connected() const { return _connected; }
    bool send(const std::string& text) {
        return SSL_write(_ssl, text.data(), static_cast<int>(text.size())) > 0;
    }
    int fd() const { return _fd; }

private:
    int _fd;
    SSL* _ssl;
    bool _connected = false;
};

class ServerConnections : public ::testing::Test {
protected:
    ServerConnections() : _log(LogLevel::DEBUG, [this](const std::string& line) { keep(line); }) {}

    ServiceConfig config(bool plainHttp) {
        ServiceConfig config;
        config.bindAddress = "127.0.0.1";
        config.port = 0;
        config.plainHttp = plainHttp;
        config.databasePath = _dir.file("service-" + std::to_string(_services++) + ".db");
        config.certificatePath = _dir.file("cert.pem");
        config.keyPath = _dir.file("key.pem");
        config.settings.checksumSalt = servicetest::kSalt;
        return config;
    }
    WebService& startService(const ServiceConfig& config) {
        _service = std::make_unique<WebService>(config, _log);
        std::string error;
        EXPECT_TRUE(_service->start(error)) << error;
        return *_service;
    }
    std::unique_ptr<httplib::SSLClient> httpsClient() {
        auto made = std::make_unique<httplib::SSLClient>("127.0.0.1", _service->port());
        made->set_ca_cert_path(_service->certificateFile().c_str());
        made->enable_server_certificate_verification(true);
        made->set_read_timeout(10, 0);
        return made;
    }
    int logged(const std::string& event) {
        std::lock_guard<std::mutex> lock(_linesMutex);
        int count = 0;
        for (const std::string& line : _lines) count += parse(line)["event"].asString() == event;
        return count;
    }

    servicetest::TempDir _dir;

private:
    void keep(const std::string& line) {
        std::lock_guard<std::mutex> lock(_linesMutex);
        _lines.push_back(line);
    }

    std::mutex _linesMutex;
    std::vector<std::string> _lines;
    AccessLog _log;
    int _services = 0;

protected:
    std::unique_ptr<WebService> _service;  // last: its stop still writes to the log
};

// 100 TLS clients trickling their heads a line a second and 30 that never start TLS once held
// every worker: a normal request waited 8 s and more.
TEST_F(ServerConnections, SlowClientsNeitherHoldUpOthersNorOutstayTheirTime) {
    ServiceConfig slow = config(false);
    slow.connections.headTime = 3s;
    slow.connections.maxPerAddress = 200;
    startService(slow);
    std::unique_ptr<SSL_CTX, void (*)(SSL_CTX*)> tls(SSL_CTX_new(TLS_client_method()), SSL_CTX_free);
    std::vector<std::unique_ptr<TlsClient>> dripping;
    const auto firstConnected = SteadyClock::now();
    for (int i = 0; i < 100; ++i) {
        dripping.push_back(std::make_unique<TlsClient>(tls.get(), _service->port()));
        ASSERT_TRUE(dripping.back()->connected()) << i;
        dripping.back()->send("GET /getNewQuestion HTTP/1.1\r\n");
    }
    std::vector<int> silent;
    for (int i = 0; i < 30; ++i) silent.push_back(connectTo(_service->port()));

    const auto asked = SteadyClock::now();
    const auto answer = httpsClient()->Get("/getNewQuestion");
    const double answerSeconds = secondsSince(asked);
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->status, 400);
    EXPECT_LT(answerSeconds, 2.0);
    std::printf("[ measured ] answered in %.1f ms beside 130 slow connections\n", answerSeconds * 1000);

    // Each keeps dripping a line a second until the service ends it, which it does not before
    // their time.
    std::vector<bool> open(dripping.size(), true);
    for (int round = 0; round < 4; ++round) {
        std::this_thread::sleep_for(1s);
        if (round == 0 && secondsSince(firstConnected) < 2.5) {
            EXPECT_EQ(logged("connection_timed_out"), 0);
        }
        for (size_t i = 0; i < dripping.size(); ++i) {
            if (open[i]) open[i] = dripping[i]->send("X-Drip: " + std::to_string(round) + "\r\n");
        }
    }
    for (size_t i = 0; i < dripping.size(); ++i) EXPECT_TRUE(endsWithin(dripping[i]->fd(), 1s)) << i;
    for (int fd : silent) {
        EXPECT_TRUE(endsWithin(fd, 1s));
        close(fd);
    }
    EXPECT_EQ(logged("connection_timed_out"), 130);
}

// Each way of stalling, on plain HTTP, against its own time: 600 ms for a head, 300 ms idle
// between requests, 600 ms for a body.
TEST_F(ServerConnections, EachStallIsClosedAfterItsOwnTime) {
    ServiceConfig quick = config(true);
    quick.connections.headTime = 600ms;
    quick.connections.idleTime = 300ms;
    quick.connections.bodyTime = 600ms;
    startService(quick);
    const std::string question = "GET /getNewQuestion HTTP/1.1\r\nHost: x\r\n\r\n";
    const struct {
        const char* what;
        std::string sent;
        bool drips;
        double soonest;  // seconds
        const char* answered;
    } cases[] = {
        {"silent", "", false, 0.5, ""},
        {"a head dripping a line each 100 ms", "GET /getNewQuestion HTTP/1.1\r\n", true, 0.5, ""},
        {"a body that stops", "POST /checkDailyBonus HTTP/1.1\r\nContent-Length: 10\r\n\r\nab", false, 0.5,
         "HTTP/1.1 400"},
        {"idle after an answer", question, false, 0.25, "HTTP/1.1 400"},
    };
    for (const auto& c : cases) {
        const int fd = connectTo(_service->port());
        const auto started = SteadyClock::now();
        sendText(fd, c.sent);
        std::string received;
        bool ended = false;
        while (!ended && secondsSince(started) < 3) {
            ended = endsWithin(fd, 100ms, &received);
            if (c.drips && !ended) sendText(fd, "X-Drip: 1\r\n");
        }
        EXPECT_TRUE(ended) << c.what;
        EXPECT_GT(secondsSince(started), c.soonest) << c.what;
        EXPECT_EQ(received.rfind(c.answered, 0), 0u) << c.what << ": " << received;
        close(fd);
    }
}

// The head of the second request arrives with the first, and the service reads it from what it
// has already taken.
TEST_F(ServerConnections, RequestsSentTogetherAreAllAnswered) {
    startService(config(true));
    const int fd = connectTo(_service->port());
    sendText(fd,
             "GET /getNewQuestion HTTP/1.1\r\nHost: x\r\n\r\n"
             "GET /nowhere HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n");
    std::string received;
    EXPECT_TRUE(endsWithin(fd, 5s, &received));
    close(fd);
    EXPECT_EQ(received.rfind("HTTP/1.1 400", 0), 0u) << received;
    EXPECT_NE(received.find("HTTP/1.1 404"), std::string::npos) << received;
}

TEST_F(ServerConnections, AConnectionOverACapIsAnsweredBusyUntilOneCloses) {
    const struct {
        const char* what;
        int overall, perAddress;
    } caps[] = {{"per address", 100, 3}, {"overall", 3, 100}};
    for (const auto& c : caps) {
        ServiceConfig capped = config(true);
        capped.connections.maxConnections = c.overall;
        capped.connections.maxPerAddress = c.perAddress;
        startService(capped);
        std::vector<int> held;
        for (int i = 0; i < 3; ++i) held.push_back(connectTo(_service->port()));
        const int over = connectTo(_service->port());
        std::string busy;
        EXPECT_TRUE(endsWithin(over, 2s, &busy)) << c.what;
        close(over);
        EXPECT_EQ(busy.rfind("HTTP/1.1 503", 0), 0u) << c.what << ": " << busy;
        EXPECT_NE(busy.find("\r\nRetry-After: 5\r\n"), std::string::npos) << c.what << ": " << busy;
        const size_t body = busy.find("\r\n\r\n");
        ASSERT_NE(body, std::string::npos) << c.what;
        EXPECT_EQ(parse(busy.substr(body + 4))["status"].asInt(), 2) << c.what;

        close(held.back());
        held.pop_back();
        // The service counts the closed one out once it has seen the close.
        int status = 0;
        for (int attempt = 0; attempt < 40 && status != 400; ++attempt) {
            if (attempt > 0) std::this_thread::sleep_for(50ms);
            const auto served = httplib::Client("127.0.0.1", _service->port()).Get("/getNewQuestion");
            status = served ? served->status : -1;
        }
        EXPECT_EQ(status, 400) << c.what;
        for (int fd : held) close(fd);
    }
    EXPECT_GE(logged("connection_refused"), 2);

    // Over TLS an answer would need a handshake first: the connection is closed at once.
    ServiceConfig tlsCapped = config(false);
    tlsCapped.connections.maxPerAddress = 1;
    startService(tlsCapped);
    const int held = connectTo(_service->port());
    const int over = connectTo(_service->port());
    std::string received;
    EXPECT_TRUE(endsWithin(over, 2s, &received));
    EXPECT_EQ(received, "");
    close(over);
    close(held);
}

// Stopping used to wait for every client above to give up by itself.
TEST_F(ServerConnections, StopReturnsAtOnceWithSlowClientsConnected) {
    const std::string web = _dir.file("web");
    std::filesystem::create_directories(web);
    std::ofstream(web + "/big.bin", std::ios::binary) << std::string(32 << 20, 'x');
    ServiceConfig config = this->config(true);
    config.webRoot = web;
    startService(config);
    std::vector<int> clients;
    for (int i = 0; i < 10; ++i) clients.push_back(connectTo(_service->port()));  // silent
    for (int i = 0; i < 10; ++i) {
        clients.push_back(connectTo(_service->port()));
        sendText(clients.back(), "GET /getNewQuestion HTTP/1.1\r\nHost: x\r\n");  // half a head
    }
    clients.push_back(connectTo(_service->port()));  // kept alive after its answer
    sendText(clients.back(), "GET /getNewQuestion HTTP/1.1\r\nHost: x\r\n\r\n");
    clients.push_back(connectTo(_service->port()));  // takes none of a 32 MB answer
    const int stalled = clients.back();
    const int small = 4096;
    setsockopt(stalled, SOL_SOCKET, SO_RCVBUF, &small, sizeof small);
    sendText(stalled, "GET /big.bin HTTP/1.1\r\nHost: x\r\n\r\n");
    std::this_thread::sleep_for(300ms);

    const auto stopping = SteadyClock::now();
    _service->stop();
    const double stopSeconds = secondsSince(stopping);
    EXPECT_LT(stopSeconds, 1.0);
    std::printf("[ measured ] stopped in %.0f ms with 22 slow clients\n", stopSeconds * 1000);
    for (int fd : clients) {
        if (fd != stalled) {
            EXPECT_TRUE(endsWithin(fd, 1s));
        }
        close(fd);
    }
}

// The layer's own queue held 5: a burst of connections was refused by the kernel.
TEST_F(ServerConnections, TheListenQueueIsDeep) {
    startService(config(true));
    const std::string command = "ss -ltnH 'sport = :" + std::to_string(_service->port()) + "' 2>/dev/null";
    std::unique_ptr<FILE, int (*)(FILE*)> listing(popen(command.c_str(), "r"), pclose);
    char line[512] = "";
    if (!listing || !std::fgets(line, sizeof line, listing.get())) GTEST_SKIP() << "no ss to list sockets";
    std::string state;
    long unaccepted = 0, queueDepth = 0;
    std::istringstream(line) >> state >> unaccepted >> queueDepth;
    EXPECT_EQ(state, "LISTEN") << line;
    EXPECT_GE(queueDepth, 512) << line;
}

}  // namespace
}  // namespace service
