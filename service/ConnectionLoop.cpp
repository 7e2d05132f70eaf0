/*
 * Moves client connections between one polling thread and a pool of workers, passing ownership
 * along as a unique_ptr. An admitted socket is queued in _incoming and polled by the loop until
 * its head is complete; then it goes to _ready, where a worker takes it, answers, and either hands
 * it back to the loop or finishes it. _mutex guards both queues and the set of connections being
 * served, while the loop's own list of waiting connections needs no lock.
 */
#include "service/ConnectionLoop.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "service/SocketAddress.h"

namespace service {
namespace {

using SteadyClock = std::chrono::steady_clock;

// What an answer still being written is given once the service stops.
constexpr auto kStopGrace = std::chrono::milliseconds(250);
constexpr auto kNextRequestWait = std::chrono::microseconds(2000);

// Turns a deadline into poll's timeout: -1 waits without limit, 0 returns at once when the time is
// past. Rounding up stops the loop from spinning just before a deadline: 0.3 ms left gives 1, not
// 0. The cap of 60000 keeps the value within int; a deadline further off only costs another turn
// of the loop.
int pollTimeoutUntil(Deadline deadline) {
    if (deadline == Deadline::max()) return -1;
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - SteadyClock::now());
    return static_cast<int>(std::clamp<long long>(left.count(), 0, 60 * 1000));
}

const char* refusalReason(ConnectionCounter::Admission why) {
    return why == ConnectionCounter::Admission::OVER_ADDRESS ? "too many connections from this address"
                                                             : "too many connections";
}

}  // namespace

// At least one worker is kept even when `workers` is 0, or complete heads would never leave
// _ready.
ConnectionLoop::ConnectionLoop(const ConnectionLimits& limits, TlsContext tls, std::string busyAnswer,
                               size_t workers, AccessLog& log, Serve serve)
    : _limits(limits),
      _tls(std::move(tls)),
      _busyAnswer(std::move(busyAnswer)),
      _workerCount(std::max<size_t>(workers, 1)),
      _log(log),
      _serve(std::move(serve)),
      _counter(limits.maxConnections, limits.maxPerAddress) {}

ConnectionLoop::~ConnectionLoop() {
    stop();
    // Closed only after stop, because the loop thread polls and reads this descriptor.
    if (_wakeFd >= 0) close(_wakeFd);
}

bool ConnectionLoop::start(std::string& error) {
    _wakeFd = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    if (_wakeFd < 0) {
        error = std::string("cannot make the connection loop's wake-up: ") + std::strerror(errno);
        return false;
    }
    _started = true;
    _loop = std::thread([this] { runLoop(); });
    for (size_t i = 0; i < _workerCount; ++i) _workers.emplace_back([this] { runWorker(); });
    return true;
}

void ConnectionLoop::accept(int fd) {
    const SocketAddress peer = peerAddressOf(fd);
    // The slot taken here is given back in finish.
    const ConnectionCounter::Admission admission = _counter.admit(peer.ip);
    if (admission != ConnectionCounter::Admission::ADMITTED) return refuse(fd, peer.ip, admission);
    hand({std::make_unique<ClientConnection>(fd, _tls.get(), peer.ip, peer.port),
          SteadyClock::now() + _limits.headTime, false});
}

void ConnectionLoop::refuse(int fd, const std::string& address, ConnectionCounter::Admission why) {
    if (!_busyAnswer.empty()) {
        // A fresh socket's send buffer takes the whole answer at once.
        send(fd, _busyAnswer.data(), _busyAnswer.size(), MSG_DONTWAIT | MSG_NOSIGNAL);
        shutdown(fd, SHUT_WR);
        // Closing on unread bytes would reset the connection and could lose the answer on its way.
        char unread[4096];
        // Drops only what has already arrived: with MSG_DONTWAIT, recv fails once the buffer is
        // empty, and the loop ends without waiting for more.
        while (recv(fd, unread, sizeof unread, MSG_DONTWAIT) > 0) {
        }
    }
    close(fd);
    if (!_log.enabled(LogLevel::WARN)) return;
    Json::Value fields;
    fields["remote"] = address;
    fields["reason"] = refusalReason(why);
    _log.write(LogLevel::WARN, "connection_refused", fields);
}

void ConnectionLoop::hand(Waiting waiting) {
    {
        std::lock_guard<std::mutex> lock(_mutex);
        if (!_stopping) _incoming.push_back(std::move(waiting));
    }
    // While stopping, the entry was not moved and still owns its connection, which is closed here;
    // otherwise the move has left the pointer null. finish runs outside the lock.
    if (waiting.connection) return finish(std::move(waiting.connection));
    wake();
}

// An eventfd adds up what is written, so several wake-ups before the loop reads it merge into one.
// The result can be ignored: a write refused because the counter is full leaves the descriptor
// readable anyway.
void ConnectionLoop::wake() {
    const uint64_t one = 1;
    [[maybe_unused]] const ssize_t written = write(_wakeFd, &one, sizeof one);
}

void ConnectionLoop::runLoop() {
    std::vector<Waiting> waiting;
    std::vector<pollfd> watched;
    while (!_stopping) {
        takeIncoming(waiting);
        // Slot 0 is the wake-up, so watched[i + 1] belongs to waiting[i]. The list must keep its
        // order and size until the results have been read.
        watched.assign(1, pollfd{_wakeFd, POLLIN, 0});
        Deadline nearest = Deadline::max();
        for (const Waiting& each : waiting) {
            watched.push_back(pollfd{each.connection->fd(), each.connection->awaitedEvents(), 0});
            nearest = std::min(nearest, each.deadline);
        }
        // A failed poll (EINTR) leaves every revents at 0: the deadlines are still checked below.
        poll(watched.data(), watched.size(), pollTimeoutUntil(nearest));
        // Reading sets the counter back to 0; left unread, it would make the following polls
        // return at once.
        if (watched[0].revents != 0) {
            uint64_t count;
            [[maybe_unused]] const ssize_t taken = read(_wakeFd, &count, sizeof count);
        }
        for (size_t i = 0; i < waiting.size(); ++i) {
            if (watched[i + 1].revents != 0) advance(waiting[i]);
        }
        // Connections that moved on left a null pointer in their place, which kept the indexes
        // matched. They have to go before closeExpired, which uses the pointers unchecked.
        std::erase_if(waiting, [](const Waiting& each) { return !each.connection; });
        closeExpired(waiting);
    }
    // Closes only the loop's own list; stop empties _incoming and _ready.
    for (Waiting& each : waiting) finish(std::move(each.connection));
}

void ConnectionLoop::takeIncoming(std::vector<Waiting>& waiting) {
    std::vector<Waiting> arrived;
    {
        // Swapping the queue out lets the lock go before advance is called, which locks _mutex
        // itself to queue a complete head and would otherwise deadlock.
        std::lock_guard<std::mutex> lock(_mutex);
        arrived.swap(_incoming);
    }
    // Bytes may be there already: read ahead by a worker, or sent before the poll could see them.
    for (Waiting& each : arrived) {
        if (advance(each)) waiting.push_back(std::move(each));
    }
}

bool ConnectionLoop::advance(Waiting& waiting) {
    const ClientConnection::Progress progress = waiting.connection->readAvailable();
    // The first bytes of a next request end the idle period and start the head's time: with the
    // default limits, 2 s to begin becomes 10 s to complete the head. Clearing the flag keeps
    // later bytes from extending that. This comes before the switch, which may move the connection
    // away.
    if (waiting.betweenRequests && waiting.connection->hasBytes()) {
        waiting.betweenRequests = false;
        waiting.deadline = SteadyClock::now() + _limits.headTime;
    }
    switch (progress) {
        case ClientConnection::Progress::WAITING:
            return true;
        case ClientConnection::Progress::HEAD_COMPLETE: {
            std::lock_guard<std::mutex> lock(_mutex);
            _ready.push_back(std::move(waiting.connection));
            _readyAdded.notify_one();
            return false;
        }
        case ClientConnection::Progress::CLOSED:
            finish(std::move(waiting.connection));
            return false;
    }
    return false;
}

void ConnectionLoop::closeExpired(std::vector<Waiting>& waiting) {
    const Deadline now = SteadyClock::now();
    for (Waiting& each : waiting) {
        if (each.deadline > now) continue;
        // A kept-alive connection left unused is closed as a matter of course.
        if (!each.betweenRequests && _log.enabled(LogLevel::WARN)) {
            Json::Value fields;
            fields["remote"] = each.connection->remoteAddress();
            fields["reason"] = "the request's head did not arrive in time";
            _log.write(LogLevel::WARN, "connection_timed_out", fields);
        }
        finish(std::move(each.connection));
    }
    std::erase_if(waiting, [](const Waiting& each) { return !each.connection; });
}

void ConnectionLoop::runWorker() {
    for (;;) {
        std::unique_ptr<ClientConnection> connection;
        {
            std::unique_lock<std::mutex> lock(_mutex);
            _readyAdded.wait(lock, [this] { return _stopping || !_ready.empty(); });
            // Tested before the queue is touched, so heads still queued at a stop are not served
            // but closed by stop.
            if (_stopping) return;
            connection = std::move(_ready.front());
            _ready.pop_front();
            _serving.insert(connection.get());
        }
        const bool keep = serveWhileReady(*connection);
        {
            // The raw pointer leaves the set before the connection is handed on or destroyed, so
            // stop cannot call shutdown on a dangling one.
            std::lock_guard<std::mutex> lock(_mutex);
            _serving.erase(connection.get());
        }
        _servingEnded.notify_all();
        if (keep) {
            hand({std::move(connection), SteadyClock::now() + _limits.idleTime, true});
        } else {
            finish(std::move(connection));
        }
    }
}

// A client's next request usually follows its answer at once: waiting a moment for it here
// spares two hand-overs between threads, unless other heads wait for a worker; a slow client
// holds a worker no longer than that moment.
bool ConnectionLoop::serveWhileReady(ClientConnection& connection) {
    for (;;) {
        // The count rises before the comparison, so the request that brings it to 100 is still
        // served, with `last` telling _serve that no other follows. A stop already under way has
        // the same effect.
        const bool last = ++connection.requestsServed >= kRequestsPerConnection || _stopping;
        if (!_serve(connection, last) || last) return false;
        // The lambda limits the lock to this one look at the queue; it is not held during the wait
        // below.
        const bool othersWait = [this] {
            std::lock_guard<std::mutex> lock(_mutex);
            return !_ready.empty();
        }();
        switch (connection.readArriving(othersWait ? std::chrono::microseconds(0) : kNextRequestWait)) {
            case ClientConnection::Progress::HEAD_COMPLETE:
                continue;
            case ClientConnection::Progress::WAITING:
                // Part of the next head may have been read already. The loop calls advance on
                // arrival, which then replaces the idle deadline with the head's.
                return true;
            case ClientConnection::Progress::CLOSED:
                return false;
        }
    }
}

void ConnectionLoop::finish(std::unique_ptr<ClientConnection> connection) {
    // Entries already emptied may be passed in. For the others the count is released first, as the
    // address is read from the connection.
    if (!connection) return;
    _counter.release(connection->remoteAddress());
    connection.reset();
}

void ConnectionLoop::stop() {
    {
        std::lock_guard<std::mutex> lock(_mutex);
        if (!_started || _stopping) return;
        // Set under _mutex although it is atomic: a worker that has just found its wait condition
        // false but is not yet asleep would otherwise miss the notification.
        _stopping = true;
    }
    wake();
    _readyAdded.notify_all();
    // The loop thread ends first, so nothing can be added to _ready once the queues are emptied
    // below. Workers may still call hand, but it queues nothing while stopping.
    if (_loop.joinable()) _loop.join();
    std::vector<Waiting> incoming;
    std::deque<std::unique_ptr<ClientConnection>> ready;
    {
        std::unique_lock<std::mutex> lock(_mutex);
        incoming.swap(_incoming);
        ready.swap(_ready);
    }
    for (Waiting& each : incoming) finish(std::move(each.connection));
    for (auto& each : ready) finish(std::move(each));
    {
        std::unique_lock<std::mutex> lock(_mutex);
        // Answers under way get up to 250 ms. Those left are shut down with the lock held, so that
        // no worker can take its connection out of the set and destroy it meanwhile.
        if (!_servingEnded.wait_for(lock, kStopGrace, [this] { return _serving.empty(); })) {
            for (ClientConnection* connection : _serving) connection->shutdown();
        }
    }
    for (std::thread& worker : _workers) worker.join();
    _workers.clear();
}

}  // namespace service
