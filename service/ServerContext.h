#pragma once

#include <atomic>
#include <boost/asio/ssl/context.hpp>
#include <boost/asio/thread_pool.hpp>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <string>

#include "service/AccessLog.h"
#include "service/ConnectionCounter.h"
#include "service/ConnectionLimits.h"
#include "service/HttpMessages.h"

namespace service {

// What every connection of one HttpServer shares; it outlives them all. The connections' reads,
// writes and deadlines run on the engine's event threads, and only whole requests reach
// `workers`, whose answers may wait on the database without holding up anyone else's bytes.
struct ServerContext {
    using Handler = std::function<HttpAnswer(const HttpRequest&)>;
    using Refusal = std::function<HttpAnswer(const RefusedRequest&)>;

    ServerContext(const ConnectionLimits& caps, AccessLog& accessLog, Handler answer, Refusal refuse,
                  size_t workerCount)
        : limits(caps),
          log(accessLog),
          handler(std::move(answer)),
          refusal(std::move(refuse)),
          counter(caps.maxConnections, caps.maxPerAddress),
          workers(workerCount) {}

    // An answer started: stop gives those still being made or written a moment to finish.
    void answerBegins() { ++answering; }
    void answerEnds() {
        if (--answering == 0) {
            std::lock_guard<std::mutex> lock(answeringMutex);
            answeringEnded.notify_all();
        }
    }

    const ConnectionLimits limits;
    AccessLog& log;
    const Handler handler;
    const Refusal refusal;
    ConnectionCounter counter;
    std::optional<boost::asio::ssl::context> tls;  // none: plain HTTP
    std::atomic<bool> stopping{false};
    std::atomic<int> answering{0};
    std::mutex answeringMutex;
    std::condition_variable answeringEnded;
    // Last, so gone first: a task it still holds reaches the connections only through weak
    // pointers, and everything above outlives it.
    boost::asio::thread_pool workers;
};

}  // namespace service
