// The HTTP engine's limits on the wire, from raw sockets: what a hostile client sends is refused
// at once, and nothing it sends after a request can be read as another one.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <openssl/ssl.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "ServiceTestSupport.h"
#include "service/WebService.h"

namespace service {
namespace {

using namespace std::chrono_literals;
using servicetest::connectTo;

// What came back until the service closed; false when it was still open at `limit`.
bool readUntilClosed(int fd, std::chrono::milliseconds limit, std::string& received) {
    const auto until = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < until) {
        pollfd watched{fd, POLLIN, 0};
        if (poll(&watched, 1, 50) <= 0) continue;
        char buffer[4096];
        const ssize_t got = recv(fd, buffer, sizeof buffer, 0);
        if (got <= 0) return true;
        received.append(buffer, static_cast<size_t>(got));
    }
    return false;
}

// The status of every answer in `received`, in order.
std::vector<int> statusesIn(const std::string& received) {
    std::vector<int> statuses;
    for (size_t at = received.find("HTTP/1.1 "); at != std::string::npos;
         at = received.find("HTTP/1.1 ", at + 1))
        statuses.push_back(std::atoi(received.c_str() + at + 9));
    return statuses;
}

// The first flight of a TLS client: what a client configured for HTTPS sends a plain port.
std::string clientHello() {
    std::unique_ptr<SSL_CTX, void (*)(SSL_CTX*)> context(SSL_CTX_new(TLS_client_method()), SSL_CTX_free);
    SSL* ssl = SSL_new(context.get());
    BIO* in = BIO_new(BIO_s_mem());
    BIO* out = BIO_new(BIO_s_mem());
    SSL_set_bio(ssl, in, out);
    SSL_connect(ssl);
    char* bytes = nullptr;
    const long length = BIO_get_mem_data(out, &bytes);
    std::string hello(bytes, static_cast<size_t>(length));
    SSL_free(ssl);
    return hello;
}

class ServerRequestLimits : public ::testing::Test {
protected:
    ServerRequestLimits() : _log(LogLevel::ERROR, [](const std::string&) {}) {}

    void SetUp() override {
        ServiceConfig config;
        config.bindAddress = "127.0.0.1";
        config.port = 0;
        config.plainHttp = true;
        config.databasePath = _dir.file("service.db");
        config.settings.checksumSalt = servicetest::kSalt;
        _service = std::make_unique<WebService>(config, _log);
        std::string error;
        ASSERT_TRUE(_service->start(error)) << error;
    }

    // Sends `bytes` on a fresh connection and gives what came back before the service closed it,
    // which it must do well before any of its 10 s times ends.
    std::string exchange(const std::string& bytes) {
        const int fd = connectTo(_service->port());
        [[maybe_unused]] const ssize_t sent = send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        std::string received;
        EXPECT_TRUE(readUntilClosed(fd, 3s, received)) << "still open: " << received;
        close(fd);
        return received;
    }

    servicetest::TempDir _dir;
    AccessLog _log;
    std::unique_ptr<WebService> _service;
};

const std::string kHealth = "GET /healthz HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n";

// A body on any method is read to its end (or the request refused): a request hidden in it is
// never answered on its own. The last request on each line closes the connection.
TEST_F(ServerRequestLimits, BodiesOnEveryMethodAreReadAndNeverSmuggleARequest) {
    const std::string hidden = "GET /healthz HTTP/1.1\r\nHost: x\r\n\r\n";
    const std::string length = "Content-Length: " + std::to_string(hidden.size()) + "\r\n\r\n";
    const struct {
        const char* method;
        int status;  // the router's answer to the carrier
    } cases[] = {{"GET", 400}, {"HEAD", 405}, {"OPTIONS", 405}, {"DELETE", 405}};
    for (const auto& c : cases) {
        const std::string carrier =
            std::string(c.method) + " /checkDailyBonus HTTP/1.1\r\nHost: x\r\n" + length;
        EXPECT_EQ(statusesIn(exchange(carrier + hidden + kHealth)), (std::vector<int>{c.status, 200}))
            << c.method;
    }
    const std::string chunked = "GET /nowhere HTTP/1.1\r\nHost: x\r\nTransfer-Encoding: chunked\r\n\r\n" +
                                std::string("22\r\n") + hidden + "\r\n0\r\n\r\n";
    EXPECT_EQ(statusesIn(exchange(chunked + kHealth)), (std::vector<int>{404, 200}));
}

// Each is answered 400 at once and the connection closed: the request after it is not read.
TEST_F(ServerRequestLimits, DoubtfulFramingIsRefusedAndTheConnectionClosed) {
    const struct {
        const char* what;
        std::string head;
    } cases[] = {
        {"two different lengths", "Content-Length: 3\r\nContent-Length: 10\r\n"},
        {"the same length twice", "Content-Length: 3\r\nContent-Length: 3\r\n"},
        {"a length that is no number", "Content-Length: 3x\r\n"},
        {"a signed length", "Content-Length: +3\r\n"},
        {"a length past 64 bits", "Content-Length: 99999999999999999999999\r\n"},
        {"Transfer-Encoding beside a length", "Content-Length: 3\r\nTransfer-Encoding: chunked\r\n"},
        {"a line ending in a bare LF", "X-Note: bare\n"},
    };
    for (const auto& c : cases) {
        const std::string received =
            exchange("POST /checkDailyBonus HTTP/1.1\r\nHost: x\r\n" + c.head + "\r\nabc" + kHealth);
        EXPECT_EQ(statusesIn(received), std::vector<int>{400}) << c.what << ": " << received;
    }
    EXPECT_EQ(statusesIn(exchange("GET /healthz HTTP/1.1\nHost: x\n\n")), std::vector<int>{400});
}

TEST_F(ServerRequestLimits, HeadsOverTheirCapsAre431) {
    const std::string line = "X-Pad: " + std::string(90, 'a') + "\r\n";
    std::string longHead = "GET /healthz HTTP/1.1\r\nHost: x\r\n";
    while (longHead.size() <= 16 * 1024) longHead += line;
    std::string manyLines = "GET /healthz HTTP/1.1\r\nHost: x\r\n";
    for (int i = 0; i < 100; ++i) manyLines += "X-L: " + std::to_string(i) + "\r\n";
    // Host, 98 more and Connection: 100 lines, the most a head may have.
    const std::string hundred = manyLines.substr(0, manyLines.rfind("X-L: 98")) + "Connection: close\r\n";
    EXPECT_EQ(statusesIn(exchange(longHead + "\r\n")), std::vector<int>{431});
    EXPECT_EQ(statusesIn(exchange(manyLines + "\r\n")), std::vector<int>{431});
    EXPECT_EQ(statusesIn(exchange(hundred + "\r\n")), std::vector<int>{200});

    // A 20 MB head is refused once its cap is read: the service closes long before taking it all.
    const int fd = connectTo(_service->port());
    size_t sent = 0;
    const std::string block = longHead.substr(0, 16 * 1024);
    while (sent < (size_t{20} << 20)) {
        const ssize_t wrote = send(fd, block.data(), block.size(), MSG_NOSIGNAL);
        if (wrote <= 0) break;
        sent += static_cast<size_t>(wrote);
    }
    EXPECT_LT(sent, size_t{20} << 20);
    close(fd);
}

// Neither waits for a body or a head time: an unknown method, a POST without a length, TLS sent
// to the plain port.
TEST_F(ServerRequestLimits, WhatCannotBeServedIsAnsweredAtOnce) {
    const struct {
        const char* what;
        std::string bytes;
        int status;
    } cases[] = {
        {"an unknown method", "BREW /healthz HTTP/1.1\r\nHost: x\r\n\r\n", 405},
        {"an unknown method with a body", "BREW /healthz HTTP/1.1\r\nHost: x\r\nContent-Length: 900\r\n\r\n",
         405},
        {"a POST without a length", "POST /checkDailyBonus HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n",
         405},
        {"TLS to the plain port", clientHello(), 400},
    };
    for (const auto& c : cases) {
        const std::string received = exchange(c.bytes);
        EXPECT_EQ(statusesIn(received), std::vector<int>{c.status}) << c.what << ": " << received;
    }
}

}  // namespace
}  // namespace service
