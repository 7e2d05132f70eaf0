/*
 * Runs the real game headless against a local HTTP server whose answers break off, once for each
 * kind of cut, and judges it from outside by its exit status, error output and JSON dumps.
 * DyingService answers one connection at a time on its own thread and shares the list of asked
 * paths with the test under a mutex. The script takes one dump after the cut answers and a second
 * after an event that is followed by another token registration, so the two dumps show the state
 * before and after a request succeeds.
 */
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <json/value.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "DumpTree.h"
#include "OvivolleyRun.h"

// The real program against a web service that dies in the middle of its answers. The daily bonus
// and the push-token registration keep their failures to themselves: no pop-up, the game goes on,
// and the next request gets through.
namespace e2e {
namespace {

// A web service on 127.0.0.1 that answers each path's n-th request with the n-th reply of its
// list (the last one repeats) and then hangs up; records the paths asked for, in order.
class DyingService {
public:
    explicit DyingService(std::map<std::string, std::vector<std::string>> replies)
        : _replies(std::move(replies)) {
        _listener = ::socket(AF_INET, SOCK_STREAM, 0);
        // The port stays 0, so bind() takes a free one and parallel runs do not collide;
        // getsockname() below reads it back for baseUrl().
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(_listener, reinterpret_cast<sockaddr*>(&address), sizeof address);
        ::listen(_listener, 8);
        socklen_t length = sizeof address;
        ::getsockname(_listener, reinterpret_cast<sockaddr*>(&address), &length);
        _port = ntohs(address.sin_port);
        // Started in the body, not the initialiser list: serve() uses _stop, _mutex and _asked,
        // which are declared after _thread and so initialised after it.
        _thread = std::thread([this] { serve(); });
    }
    // The flag ends serve()'s loop, join() waits for it, and the listener is closed once no thread
    // polls it.
    ~DyingService() {
        _stop = true;
        _thread.join();
        ::close(_listener);
    }
    DyingService(const DyingService&) = delete;
    DyingService& operator=(const DyingService&) = delete;

    std::string baseUrl() const { return "http://127.0.0.1:" + std::to_string(_port); }
    std::vector<std::string> asked() const {
        std::lock_guard<std::mutex> lock(_mutex);
        return _asked;
    }

private:
    // Polls in 50 ms steps so that a stop is noticed even when no client comes. False means the
    // service is stopping.
    bool readable(int fd) const {
        pollfd entry{fd, POLLIN, 0};
        while (!_stop) {
            if (::poll(&entry, 1, 50) > 0) return true;
        }
        return false;
    }
    void serve() {
        std::map<std::string, size_t> served;
        while (readable(_listener)) {
            const int client = ::accept(_listener, nullptr, nullptr);
            if (client < 0) continue;
            const std::string path = requestedPath(client);
            std::string reply;
            if (auto found = _replies.find(path); found != _replies.end() && !found->second.empty()) {
                const std::vector<std::string>& list = found->second;
                // The counter keeps rising while the index stops at the list's end: with two
                // replies, three requests get entries 0, 1 and 1. A path without a list is hung up
                // on without a byte.
                reply = list[std::min(served[path]++, list.size() - 1)];
            }
            {
                // Noted before the reply goes out, so a path is already in asked() when the client
                // sees how its request ended.
                std::lock_guard<std::mutex> lock(_mutex);
                _asked.push_back(path);
            }
            ::send(client, reply.data(), reply.size(), MSG_NOSIGNAL);
            ::close(client);
        }
    }
    // The path of a GET, without its query; the game's requests have no body.
    std::string requestedPath(int client) const {
        std::string head;
        char buffer[4096];
        // One recv() may bring just part of the headers. Closing with input unread can reset the
        // connection, a different failure from the one under test.
        while (head.find("\r\n\r\n") == std::string::npos && readable(client)) {
            const ssize_t got = ::recv(client, buffer, sizeof buffer, 0);
            if (got <= 0) break;
            head.append(buffer, static_cast<size_t>(got));
        }
        // With no space found, npos + 1 wraps to 0, which the return line tests for. In "GET
        // /checkDailyBonus?a=1 HTTP/1.1" start is 4 and end is the '?'.
        const size_t start = head.find(' ') + 1;
        const size_t end = head.find_first_of("? ", start);
        return start == 0 || end == std::string::npos ? "" : head.substr(start, end - start);
    }

    std::map<std::string, std::vector<std::string>> _replies;
    int _listener = -1;
    int _port = 0;
    std::thread _thread;
    std::atomic<bool> _stop{false};
    mutable std::mutex _mutex;
    std::vector<std::string> _asked;
};

std::string answer(const std::string& body) {
    return "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: " +
           std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
}

struct Cut {
    const char* name;
    std::string reply;
};

// 37 bytes where the cuts announce 60 (chunk size 3c is 60 in hexadecimal), so 23 are missing. It
// must stay above CUTS, whose entries are built from it at start-up in order of definition.
const std::string HALF = R"({"status":0,"message":"","data":{"rew)";
const Cut CUTS[] = {
    {"closed without a byte", ""},
    {"headers, then gone", "HTTP/1.1 200 OK\r\nContent-Length: 60\r\n\r\n"},
    {"half the body, then gone", "HTTP/1.1 200 OK\r\nContent-Length: 60\r\n\r\n" + HALF},
    {"half a chunk, then gone", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n3c\r\n" + HALF},
};

TEST(NetworkFault, MutedRequestsCutOffMidAnswerStaySilentAndTheNextOneGetsThrough) {
    for (const Cut& cut : CUTS) {
        SCOPED_TRACE(cut.name);
        // The token's second registration is answered; everything else dies mid-answer.
        DyingService service(
            {{"/checkDailyBonus", {cut.reply}},
             {"/updateRemoteToken", {cut.reply, answer(R"({"status":0,"message":"","data":""})")}}});
        TempDir dir;
        const std::string script = "frames 30\ndump " + dir.file("cut.json") + "\nevent 17 " +
                                   std::string(64, 'a') + "\nframes 5\ndump " + dir.file("next.json") + "\n";
        writeFile(dir.file("script.txt"), script);
        const RunResult result =
            runOvivolley({"--headless", "--service", service.baseUrl(), "--start", "menu", "--script",
                          dir.file("script.txt"), "--data-dir", dir.file("data")});
        // Fatal, and it leaves the whole test, later cuts included: without a normal exit the
        // dumps may not exist.
        ASSERT_EQ(result.status, 0) << result.errorOutput;
        EXPECT_NE(result.errorOutput.find("request '/checkDailyBonus' failed"), std::string::npos)
            << result.errorOutput;
        EXPECT_NE(result.errorOutput.find("request '/updateRemoteToken' failed"), std::string::npos)
            << result.errorOutput;

        const Json::Value afterCut = readJson(dir.file("cut.json"));
        EXPECT_EQ(afterCut["scenes"], parseJson(R"(["MenuScene"])"));
        EXPECT_EQ(afterCut["popups"], parseJson("[]"));
        // A cut registration must not count as done: no save here, and exactly one in the second
        // dump.
        EXPECT_TRUE(hostCallsOf(afterCut, "saveRemoteToken").empty());

        const Json::Value next = readJson(dir.file("next.json"));
        EXPECT_EQ(next["scenes"], parseJson(R"(["MenuScene"])"));
        EXPECT_EQ(next["popups"], parseJson("[]"));
        EXPECT_EQ(hostCallsOf(next, "saveRemoteToken").size(), 1u) << "the second registration got through";
        std::vector<std::string> asked = service.asked();
        // The desktop host's own calls for ranked play (tickets) are not the game's requests.
        std::erase_if(asked, [](const std::string& path) { return path.rfind("/leaderboard/", 0) == 0; });
        // Sorted because the bonus and token requests may arrive in either order.
        std::sort(asked.begin(), asked.end());
        EXPECT_EQ(asked,
                  (std::vector<std::string>{"/checkDailyBonus", "/updateRemoteToken", "/updateRemoteToken"}));
    }
}

}  // namespace
}  // namespace e2e
