#pragma once

#include <arpa/inet.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace game::testing {

// A stand-in for the web service on 127.0.0.1 (plain HTTP, an ephemeral port): each path answers
// the reply set for it (404 without one), and every request is recorded with its raw target
// and its decoded query. A reply marked `never` holds the request until the server is destroyed,
// so that the client's time-out is what ends it.
class TestWebServer {
public:
    struct Reply {
        int code = 200;
        std::string body;
        bool never = false;
    };
    struct Received {
        std::string path;
        std::string target;                              // as sent: path and percent-encoded query
        std::multimap<std::string, std::string> params;  // decoded
        std::string contentType;
    };

    TestWebServer() {
        _server.Get(".*", [this](const httplib::Request& request, httplib::Response& response) {
            answer(request, response);
        });
        _port = _server.bind_to_any_port("127.0.0.1");
        _thread = std::thread([this] { _server.listen_after_bind(); });
        while (!_server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~TestWebServer() {
        {
            std::lock_guard<std::mutex> lock(_mutex);
            _closing = true;
        }
        _release.notify_all();
        _server.stop();
        _thread.join();
    }

    std::string baseUrl() const { return "http://127.0.0.1:" + std::to_string(_port); }
    // A loopback port nothing listens on: bound, then closed.
    static int refusedPort() {
        const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
        socklen_t length = sizeof address;
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
        ::close(fd);
        return ntohs(address.sin_port);
    }
    void setReply(const std::string& path, Reply reply) {
        std::lock_guard<std::mutex> lock(_mutex);
        _replies[path] = std::move(reply);
    }
    std::vector<Received> received() const {
        std::lock_guard<std::mutex> lock(_mutex);
        return _received;
    }
    void clearReceived() {
        std::lock_guard<std::mutex> lock(_mutex);
        _received.clear();
    }
    size_t receivedCount(const std::string& path) const {
        size_t count = 0;
        for (const Received& request : received()) count += request.path == path;
        return count;
    }

private:
    void answer(const httplib::Request& request, httplib::Response& response) {
        std::unique_lock<std::mutex> lock(_mutex);
        _received.push_back({request.path,
                             request.target,
                             {request.params.begin(), request.params.end()},
                             request.get_header_value("Content-Type")});
        const auto found = _replies.find(request.path);
        const Reply reply = found == _replies.end() ? Reply{404, "no such path"} : found->second;
        if (reply.never) {
            _release.wait(lock, [this] { return _closing; });
            return;
        }
        response.status = reply.code;
        if (reply.code == 302) response.set_header("Location", baseUrl() + "/elsewhere");
        if (!reply.body.empty()) response.set_content(reply.body, "application/json");
    }

    httplib::Server _server;
    int _port = 0;
    std::thread _thread;
    mutable std::mutex _mutex;
    std::condition_variable _release;
    bool _closing = false;
    std::map<std::string, Reply> _replies;
    std::vector<Received> _received;
};

}  // namespace game::testing
