/*
 * Gives a test a real TCP peer, run by one background thread. The constructor binds a port picked
 * by the system, listens and starts the thread, so `url` can be used as soon as the object exists;
 * early connections wait in the listen queue. The thread takes one connection at a time: it reads
 * the whole request, records it, sends the reply of the same index, closes and counts. The stop
 * flag, the counter and the mutex-guarded list of requests carry the changing state between the
 * two threads.
 */
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace engine::testing {

// A tiny HTTP server on 127.0.0.1 for client tests: answers the n-th connection with the n-th
// canned reply (raw bytes), records what each client sent, and stops by itself when destroyed.
// A reply marked `silent` accepts the request and never answers, to provoke a time-out; one
// marked `holdOpen` sends its bytes and then keeps the connection open without another byte
// (a service that stalls mid-answer). An empty reply that is neither closes at once.
class LoopbackHttpServer {
public:
    struct Reply {
        std::string raw;
        bool silent = false;
        bool holdOpen = false;
    };

    // Content-Length is computed from the body, so "hello" announces 5. Each line in
    // `extraHeaders` must end in \r\n itself, because the blank line that closes the headers
    // follows directly.
    static std::string response(int code, const std::string& reason, const std::string& body,
                                const std::string& extraHeaders = "") {
        return "HTTP/1.1 " + std::to_string(code) + " " + reason +
               "\r\nContent-Length: " + std::to_string(body.size()) + "\r\nConnection: close\r\n" +
               extraHeaders + "\r\n" + body;
    }

    // A loopback port that nothing listens on (bound, then closed).
    static int refusedPort() {
        // Binding to port 0 lets the system pick a free port, which boundPort then reads back.
        // Nothing reserves the number after the close, so it is meant for immediate use.
        const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address = loopback(0);
        ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
        const int port = boundPort(fd);
        ::close(fd);
        return port;
    }

    explicit LoopbackHttpServer(std::vector<Reply> replies) : _replies(std::move(replies)) {
        _listener = ::socket(AF_INET, SOCK_STREAM, 0);
        const int yes = 1;
        ::setsockopt(_listener, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
        sockaddr_in address = loopback(0);
        ::bind(_listener, reinterpret_cast<sockaddr*>(&address), sizeof address);
        ::listen(_listener, 8);
        // The port must be set before the thread starts; it does not change afterwards and is read
        // without a lock.
        _port = boundPort(_listener);
        _thread = std::thread([this] { serve(); });
    }
    ~LoopbackHttpServer() {
        // The order matters: the flag ends the thread's waits, the join makes sure it no longer
        // polls the listener, and only then is that socket closed.
        _stop = true;
        _thread.join();
        ::close(_listener);
    }

    int port() const { return _port; }
    std::string url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(_port) + path;
    }
    // Returns a copy made under the lock, since the thread may append while the test is reading.
    std::vector<std::string> received() const {
        std::lock_guard<std::mutex> lock(_mutex);
        return _received;
    }
    // Counts closed connections. A silent or held-open one is counted only when the server is
    // being destroyed, so waiting for it here would not end.
    int served() const { return _served; }

private:
    static sockaddr_in loopback(int port) {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(static_cast<uint16_t>(port));
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        return address;
    }
    static int boundPort(int fd) {
        sockaddr_in address{};
        socklen_t length = sizeof address;
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
        return ntohs(address.sin_port);
    }
    // Polls in slices of 50 ms so that a stop is noticed soon; false means just that. A peer that
    // hung up also counts as readable, and recv then reports the end.
    bool waitReadable(int fd) const {
        pollfd entry{fd, POLLIN, 0};
        while (!_stop) {
            if (::poll(&entry, 1, 50) > 0) return true;
        }
        return false;
    }
    void serve() {
        // After the last reply the thread ends, and later connections get no answer.
        for (size_t next = 0; next < _replies.size() && waitReadable(_listener); ++next) {
            const int client = ::accept(_listener, nullptr, nullptr);
            if (client < 0) continue;
            std::string request = readRequest(client);
            {
                std::lock_guard<std::mutex> lock(_mutex);
                _received.push_back(request);
            }
            const Reply& reply = _replies[next];
            // MSG_NOSIGNAL turns a write to a client that has hung up into an error; otherwise
            // SIGPIPE could end the whole test process.
            if (!reply.silent) ::send(client, reply.raw.data(), reply.raw.size(), MSG_NOSIGNAL);
            if (reply.silent || reply.holdOpen) {
                while (!_stop) std::this_thread::sleep_for(std::chrono::milliseconds(20));
            }
            ::close(client);
            ++_served;
        }
    }
    std::string readRequest(int client) const {
        std::string data;
        char buffer[4096];
        while (waitReadable(client)) {
            const ssize_t got = ::recv(client, buffer, sizeof buffer, 0);
            if (got <= 0) break;
            data.append(buffer, static_cast<size_t>(got));
            const size_t end = data.find("\r\n\r\n");
            if (end == std::string::npos) continue;
            // The 4 is the length of the blank-line marker. With headers ending at offset 100 and
            // a 7-byte body, reading stops at 111 bytes; stopping at the headers could lose a body
            // sent in a later packet.
            if (data.size() >= end + 4 + contentLength(data.substr(0, end))) break;
        }
        return data;
    }
    static size_t contentLength(const std::string& head) {
        const char* key = "Content-Length:";
        const size_t at = head.find(key);
        // The name must match in exactly this case. Without the header the body counts as empty,
        // and stoul skips the space before the number and stops at the line end.
        return at == std::string::npos ? 0 : std::stoul(head.substr(at + std::strlen(key)));
    }

    std::vector<Reply> _replies;
    int _listener = -1;
    int _port = 0;
    std::thread _thread;
    std::atomic<bool> _stop{false};
    std::atomic<int> _served{0};
    mutable std::mutex _mutex;
    std::vector<std::string> _received;
};

}  // namespace engine::testing
