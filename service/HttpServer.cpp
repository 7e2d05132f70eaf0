#include "service/HttpServer.h"

#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/steady_timer.hpp>
#include <thread>
#include <vector>

#include "service/ClientConnection.h"
#include "service/ServerContext.h"
#include "service/SocketAddress.h"

namespace service {
namespace {

namespace asio = boost::asio;
using tcp = asio::ip::tcp;
using WorkGuard = asio::executor_work_guard<asio::io_context::executor_type>;

// What an answer still being made or written is given once the service stops.
constexpr auto kStopGrace = std::chrono::milliseconds(250);
// Bursts of connections wait in the kernel's queue rather than being refused there.
constexpr int kListenBacklog = SOMAXCONN;
// Out of descriptors, accepting again at once would only spin.
constexpr auto kAcceptRetry = std::chrono::milliseconds(50);

unsigned hardwareThreads() {
    return std::max(1u, std::thread::hardware_concurrency());
}

// Each event thread runs a loop of its own, so the connections on it need no locks; their
// reads, writes and TLS are all they do there.
size_t eventThreadCount() {
    return std::clamp<size_t>(hardwareThreads() / 4, 2, 4);
}

// Requests wait on the database here, as many at once as the old per-request threads allowed.
size_t workerCount() {
    return std::max<size_t>(8, hardwareThreads() - 1);
}

const char* refusalReason(ConnectionCounter::Admission why) {
    return why == ConnectionCounter::Admission::OVER_ADDRESS ? "too many connections from this address"
                                                             : "too many connections";
}

}  // namespace

struct HttpServer::Engine {
    Engine(const ConnectionLimits& limits, AccessLog& log, std::string busy, Handler handler, Refusal refusal)
        : context(limits, log, std::move(handler), std::move(refusal), workerCount()),
          busyAnswer(std::move(busy)) {
        for (size_t i = 0; i < eventThreadCount(); ++i) {
            loops.push_back(std::make_unique<asio::io_context>(1));
            guards.emplace_back(loops.back()->get_executor());
        }
        acceptor.emplace(*loops.front());
        retry.emplace(*loops.front());
    }

    void acceptNext();
    void accepted(tcp::socket socket);
    void refuse(tcp::socket& socket, const std::string& address, ConnectionCounter::Admission why);

    ServerContext context;
    const std::string busyAnswer;
    std::vector<std::unique_ptr<asio::io_context>> loops;
    std::vector<WorkGuard> guards;
    std::optional<tcp::acceptor> acceptor;
    std::optional<asio::steady_timer> retry;
    std::vector<std::thread> threads;
    size_t nextLoop = 0;
    bool running = false;
};

void HttpServer::Engine::acceptNext() {
    asio::io_context& loop = *loops[nextLoop];
    nextLoop = (nextLoop + 1) % loops.size();
    acceptor->async_accept(loop, [this](const boost::system::error_code& error, tcp::socket socket) {
        if (error == asio::error::operation_aborted || !acceptor->is_open()) return;
        if (error) {
            retry->expires_after(kAcceptRetry);
            retry->async_wait([this](const boost::system::error_code& waited) {
                if (!waited) acceptNext();
            });
            return;
        }
        accepted(std::move(socket));
        acceptNext();
    });
}

void HttpServer::Engine::accepted(tcp::socket socket) {
    if (context.stopping) return;
    const std::string address = peerAddressOf(socket.native_handle()).ip;
    const ConnectionCounter::Admission admission = context.counter.admit(address);
    if (admission != ConnectionCounter::Admission::ADMITTED) return refuse(socket, address, admission);
    // The connection's own loop takes it from here.
    asio::post(socket.get_executor(), [this, socket = std::move(socket), address]() mutable {
        serveConnection(context, std::move(socket), address);
    });
}

void HttpServer::Engine::refuse(tcp::socket& socket, const std::string& address,
                                ConnectionCounter::Admission why) {
    const int fd = socket.native_handle();
    if (!busyAnswer.empty()) {
        // A fresh socket's send buffer takes the whole answer at once.
        send(fd, busyAnswer.data(), busyAnswer.size(), MSG_DONTWAIT | MSG_NOSIGNAL);
        shutdown(fd, SHUT_WR);
        // Closing on unread bytes would reset the connection and could lose the answer on its way.
        char unread[4096];
        while (recv(fd, unread, sizeof unread, MSG_DONTWAIT) > 0) {
        }
    }
    boost::system::error_code ignored;
    socket.close(ignored);
    if (!context.log.enabled(LogLevel::WARN)) return;
    Json::Value fields;
    fields["remote"] = address;
    fields["reason"] = refusalReason(why);
    context.log.write(LogLevel::WARN, "connection_refused", fields);
}

HttpServer::HttpServer(const ConnectionLimits& limits, TlsContext tls, std::string busyAnswer, AccessLog& log,
                       Handler handler, Refusal refusal)
    : _engine(std::make_unique<Engine>(limits, log, std::move(busyAnswer), std::move(handler),
                                       std::move(refusal))) {
    // Asio's context takes the loaded one over, freeing it at the end.
    if (tls) _engine->context.tls.emplace(tls.release());
}

HttpServer::~HttpServer() {
    stop();
}

bool HttpServer::listen(const std::string& address, int port, std::string& error) {
    Engine& engine = *_engine;
    boost::system::error_code failed;
    tcp::endpoint endpoint;
    const asio::ip::address ip = asio::ip::make_address(address, failed);
    if (failed) {
        tcp::resolver resolver(*engine.loops.front());
        const auto found = resolver.resolve(address, std::to_string(port), failed);
        if (!failed && !found.empty()) endpoint = found.begin()->endpoint();
    } else {
        endpoint = tcp::endpoint(ip, static_cast<unsigned short>(port));
    }
    tcp::acceptor& acceptor = *engine.acceptor;
    if (!failed) acceptor.open(endpoint.protocol(), failed);
    if (!failed) acceptor.set_option(tcp::acceptor::reuse_address(true), failed);
    if (!failed) acceptor.bind(endpoint, failed);
    if (!failed) acceptor.listen(kListenBacklog, failed);
    if (failed) {
        error = "cannot listen on " + address + " port " + std::to_string(port) + ": " + failed.message();
        boost::system::error_code ignored;
        acceptor.close(ignored);
        return false;
    }
    _port = acceptor.local_endpoint().port();
    engine.acceptNext();
    for (auto& loop : engine.loops) engine.threads.emplace_back([&loop = *loop] { loop.run(); });
    engine.running = true;
    return true;
}

void HttpServer::stop() {
    if (!_engine || !_engine->running) return;
    Engine& engine = *_engine;
    engine.running = false;
    ServerContext& context = engine.context;
    context.stopping = true;
    {
        std::unique_lock<std::mutex> lock(context.answeringMutex);
        context.answeringEnded.wait_for(lock, kStopGrace, [&context] { return context.answering == 0; });
    }
    for (auto& loop : engine.loops) loop->stop();
    for (std::thread& thread : engine.threads) thread.join();
    engine.threads.clear();
    // Answers still being made finish (the store bounds their time); those not begun are dropped.
    context.workers.stop();
    context.workers.join();
    boost::system::error_code ignored;
    engine.acceptor->close(ignored);
    // Every connection left goes with its loop, its socket closed whatever its client does.
    engine.retry.reset();
    engine.acceptor.reset();
    engine.guards.clear();
    engine.loops.clear();
}

}  // namespace service
