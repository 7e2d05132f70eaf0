#pragma once

#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "service/AccessLog.h"
#include "service/ClientConnection.h"
#include "service/ConnectionCounter.h"
#include "service/ConnectionLimits.h"
#include "service/ServerTls.h"

namespace service {

// Serves accepted connections so that slow ones cannot hold the workers: one thread waits on
// every connection whose next head is not complete (new ones, and kept-alive ones between
// requests) and closes those past their time; a worker only ever takes a connection whose whole
// head has arrived, and gives it back to that thread once answered.
class ConnectionLoop {
public:
    // Answers the request at the front of the connection; true when the connection stays open.
    using Serve = std::function<bool(ClientConnection& connection, bool lastRequest)>;

    // A null `tls` serves plain HTTP. `busyAnswer` is what a connection over a cap is sent before its
    // close, when it can go at once (plain HTTP only: TLS would need a handshake first).
    ConnectionLoop(const ConnectionLimits& limits, TlsContext tls, std::string busyAnswer, size_t workers,
                   AccessLog& log, Serve serve);
    ~ConnectionLoop();
    ConnectionLoop(const ConnectionLoop&) = delete;
    ConnectionLoop& operator=(const ConnectionLoop&) = delete;

    bool start(std::string& error);
    // Takes an accepted socket; one over a cap is refused at once.
    void accept(int fd);
    // Closes every waiting connection at once; an answer being written gets a moment to finish.
    // Idempotent.
    void stop();

    static constexpr int kRequestsPerConnection = 100;

private:
    struct Waiting {
        std::unique_ptr<ClientConnection> connection;
        Deadline deadline;
        bool betweenRequests = false;  // no byte of the next request yet
    };

    void refuse(int fd, const std::string& address, ConnectionCounter::Admission why);
    void hand(Waiting waiting);
    void wake();
    void runLoop();
    void takeIncoming(std::vector<Waiting>& waiting);
    // Moves one waiting connection on; false once it has left the loop.
    bool advance(Waiting& waiting);
    void closeExpired(std::vector<Waiting>& waiting);
    void runWorker();
    // Serves the connection's requests as long as each next one is there; true to keep it open.
    bool serveWhileReady(ClientConnection& connection);
    void finish(std::unique_ptr<ClientConnection> connection);

    const ConnectionLimits _limits;
    const TlsContext _tls;
    const std::string _busyAnswer;
    const size_t _workerCount;
    AccessLog& _log;
    const Serve _serve;
    ConnectionCounter _counter;

    std::mutex _mutex;
    std::condition_variable _readyAdded;
    std::condition_variable _servingEnded;
    std::vector<Waiting> _incoming;                        // for the loop thread: new or kept alive
    std::deque<std::unique_ptr<ClientConnection>> _ready;  // whole heads, for the workers
    std::set<ClientConnection*> _serving;                  // in a worker's hands
    std::atomic<bool> _stopping{false};
    bool _started = false;
    int _wakeFd = -1;
    std::thread _loop;
    std::vector<std::thread> _workers;
};

}  // namespace service
