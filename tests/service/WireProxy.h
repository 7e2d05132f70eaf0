#pragma once

#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace servicetest {

// A TCP forwarder on a loopback port to a server's Unix socket, between a store and its
// database, that breaks the connection on command: cut (both sides closed) just as the server
// answers a statement, so what the server did never reaches the client; or stall, where every
// connection open now goes silent in both directions, yet stays open, as across a network that
// lost the route. New connections pass as before.
class WireProxy {
public:
    explicit WireProxy(std::string serverSocket) : _serverSocket(std::move(serverSocket)) {
        _listener = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (bind(_listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
            listen(_listener, 64) != 0 ||
            getsockname(_listener, reinterpret_cast<sockaddr*>(&address), &length) != 0)
            return;
        _port = ntohs(address.sin_port);
        _acceptor = std::thread([this] { acceptLoop(); });
    }
    ~WireProxy() {
        _ending = true;
        shutdown(_listener, SHUT_RDWR);
        close(_listener);
        if (_acceptor.joinable()) _acceptor.join();
        std::lock_guard<std::mutex> lock(_mutex);
        for (std::thread& link : _links) link.join();
    }
    WireProxy(const WireProxy&) = delete;
    WireProxy& operator=(const WireProxy&) = delete;

    int port() const { return _port; }
    // The next answer of the server that holds `tag` (a statement's completion, "INSERT 0 1"),
    // after `skip` such answers, is not passed on: both sides are closed instead.
    void cutAt(const std::string& tag, int skip = 0) {
        std::lock_guard<std::mutex> lock(_mutex);
        _cutTag = tag;
        _cutSkip = skip;
        _cutArmed = true;
    }
    int cuts() const { return _cuts; }
    // Every connection open now goes silent for good.
    void stallOpenConnections() { _stallBelow = _nextLink.load(); }

private:
    void acceptLoop() {
        while (!_ending) {
            const int client = accept(_listener, nullptr, nullptr);
            if (client < 0) continue;
            const int server = socket(AF_UNIX, SOCK_STREAM, 0);
            sockaddr_un address{};
            address.sun_family = AF_UNIX;
            std::strncpy(address.sun_path, _serverSocket.c_str(), sizeof address.sun_path - 1);
            if (connect(server, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
                close(client);
                close(server);
                continue;
            }
            std::lock_guard<std::mutex> lock(_mutex);
            const int id = _nextLink++;
            _links.emplace_back([this, client, server, id] { forward(client, server, id); });
        }
    }

    // Whether this answer of the server is the one to cut at.
    bool cutsHere(const char* data, size_t size) {
        std::lock_guard<std::mutex> lock(_mutex);
        if (!_cutArmed) return false;
        const std::string chunk(data, size);
        for (size_t at = chunk.find(_cutTag); at != std::string::npos; at = chunk.find(_cutTag, at + 1)) {
            if (_cutSkip-- > 0) continue;
            _cutArmed = false;
            ++_cuts;
            return true;
        }
        return false;
    }

    void forward(int client, int server, int id) {
        char buffer[65536];
        while (!_ending) {
            if (id < _stallBelow) {  // silent: nothing read, nothing sent, nothing closed
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
                continue;
            }
            pollfd ends[2] = {{client, POLLIN, 0}, {server, POLLIN, 0}};
            if (poll(ends, 2, 50) <= 0) continue;
            bool open = true;
            for (int side = 0; side < 2 && open; ++side) {
                if (!ends[side].revents) continue;
                const ssize_t got = read(ends[side].fd, buffer, sizeof buffer);
                if (got <= 0) {
                    open = false;
                } else if (side == 1 && cutsHere(buffer, static_cast<size_t>(got))) {
                    open = false;
                } else {
                    open = writeAll(ends[1 - side].fd, buffer, static_cast<size_t>(got));
                }
            }
            if (!open) break;
        }
        close(client);
        close(server);
    }

    static bool writeAll(int fd, const char* data, size_t size) {
        while (size > 0) {
            const ssize_t sent = write(fd, data, size);
            if (sent <= 0) return false;
            data += sent;
            size -= static_cast<size_t>(sent);
        }
        return true;
    }

    const std::string _serverSocket;
    int _listener = -1;
    int _port = 0;
    std::atomic<bool> _ending{false};
    std::thread _acceptor;
    std::mutex _mutex;
    std::vector<std::thread> _links;
    std::atomic<int> _nextLink{0};
    std::atomic<int> _stallBelow{0};
    std::string _cutTag;
    int _cutSkip = 0;
    bool _cutArmed = false;
    std::atomic<int> _cuts{0};
};

}  // namespace servicetest
