#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/RefPtr.h"
#include "engine/network/HttpRequest.h"
#include "engine/network/HttpResponse.h"

namespace engine {

// Sends HTTP(S) requests one after another on a single worker thread and hands every response
// to its request's callback on the main thread, at the next frame (Director::performInMainThread),
// so game code never runs on the worker. HTTPS peers are verified against the system's
// certificate authorities, plus one extra certificate the caller may trust (the embedded local
// service's). Only http and https URLs are fetched and redirects are not followed: a 3xx is
// handed back as it is.
//
// The worker starts with the first request; `destroyInstance` (also run at exit) aborts the
// exchange in progress, drops what is still queued and joins the worker.
class HttpClient {
public:
    static HttpClient* getInstance();
    static void destroyInstance();

    // Queues the request; its response arrives at a frame after this one. Main thread only.
    void send(HttpRequest* request);

    void setTimeoutForConnect(int seconds) { _connectTimeoutMs = seconds * 1000; }
    int getTimeoutForConnect() const { return _connectTimeoutMs / 1000; }
    // How long the exchange may stall (no byte received) once connected.
    void setTimeoutForRead(int seconds) { _readTimeoutMs = seconds * 1000; }
    int getTimeoutForRead() const { return _readTimeoutMs / 1000; }
    // Bodies past this size fail the exchange instead of filling memory.
    void setMaxResponseSize(size_t bytes) { _maxResponseBytes = bytes; }
    size_t getMaxResponseSize() const { return _maxResponseBytes; }

    // Trusts the PEM certificate(s) in `path` in addition to the system's authorities, for the
    // requests sent from now on; "" goes back to the system's alone. False (one log line, trust
    // unchanged) when the file cannot be read or holds no certificate.
    bool setExtraTrustedCertificate(const std::string& path);

    static constexpr int kDefaultConnectTimeout = 30;
    static constexpr int kDefaultReadTimeout = 60;
    static constexpr size_t kDefaultMaxResponseSize = 32u << 20;

    ~HttpClient();

private:
    HttpClient();

    // What the worker needs, copied on the main thread so the worker never touches a Ref.
    struct Job {
        uint64_t id;
        HttpRequest::Type type;
        std::string url;
        std::vector<std::string> headers;
        std::vector<char> body;
        long connectTimeoutMs;
        long readTimeoutMs;
        size_t maxResponseBytes;
        std::shared_ptr<const std::string> trustBundle;  // null: the system's default
    };
    struct Result {
        uint64_t id = 0;
        bool succeeded = false;
        long code = -1;
        std::vector<char> body;
        std::vector<std::string> headers;
        std::string error;
    };

    void startWorkerIfNeeded();
    void stopWorker();
    void workerLoop();
    Result perform(const Job& job);
    void postToMainThread(std::shared_ptr<Result> result);
    void deliver(const Result& result);

    std::mutex _mutex;
    std::condition_variable _wakeUp;
    std::deque<Job> _queue;
    bool _stopping = false;
    std::atomic<bool> _abort{false};
    std::thread _worker;

    // Main thread only: the requests whose responses have not been delivered yet.
    std::map<uint64_t, RefPtr<HttpRequest>> _inFlight;
    uint64_t _nextId = 1;
    const uint64_t _serial;

    long _connectTimeoutMs = kDefaultConnectTimeout * 1000;
    long _readTimeoutMs = kDefaultReadTimeout * 1000;
    size_t _maxResponseBytes = kDefaultMaxResponseSize;
    std::shared_ptr<const std::string> _trustBundle;
};

}  // namespace engine
