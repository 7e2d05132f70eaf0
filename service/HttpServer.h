#pragma once

#include <functional>
#include <memory>
#include <string>

#include "service/AccessLog.h"
#include "service/ConnectionLimits.h"
#include "service/HttpMessages.h"
#include "service/ServerTls.h"

namespace service {

struct ServerContext;

// The service's HTTP engine: Boost.Beast's parser on Boost.Asio, with our caps. It accepts,
// counts each connection against the per-address and total caps (one over either is sent
// `busyAnswer` on plain HTTP, closed at once on TLS), reads each request within the head and
// body caps and the per-stage times of ConnectionLimits, and hands only whole requests to
// `handler` on a worker thread; what it refuses itself goes to `refusal` for its answer.
class HttpServer {
public:
    // `handler` must not throw: its answer is all the client gets.
    using Handler = std::function<HttpAnswer(const HttpRequest&)>;
    using Refusal = std::function<HttpAnswer(const RefusedRequest&)>;

    // A null `tls` serves plain HTTP.
    HttpServer(const ConnectionLimits& limits, TlsContext tls, std::string busyAnswer, AccessLog& log,
               Handler handler, Refusal refusal);
    ~HttpServer();
    HttpServer(const HttpServer&) = delete;
    HttpServer& operator=(const HttpServer&) = delete;

    // Binds (port 0 picks a free one) and starts serving; false with `error` set when it cannot.
    bool listen(const std::string& address, int port, std::string& error);
    int port() const { return _port; }
    // Stops accepting, gives the answers being made or written a moment, then closes every
    // connection at once, whatever its client does, and joins the threads. Idempotent.
    void stop();

    static constexpr int kRequestsPerConnection = 100;

private:
    struct Engine;
    std::unique_ptr<Engine> _engine;
    int _port = -1;
};

}  // namespace service
