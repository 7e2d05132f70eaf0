#pragma once

#include <condition_variable>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/core/RefPtr.h"
#include "engine/network/HttpRequest.h"
#include "engine/network/HttpResponse.h"
#include "engine/platform/HttpTransport.h"

namespace engine {

// Sends HTTP(S) requests side by side through the platform's transport and hands every
// response to its request's callback on the main thread, at the next frame
// (Director::performInMainThread), so game code never runs on the transport's thread. HTTPS
// peers are always verified, against the system's certificate authorities plus one extra
// certificate the caller may trust (the embedded local service's). Only http and https URLs are fetched and redirects
// are not followed: a 3xx is handed back as it is. A body past the size cap fails the exchange.
//
// `destroyInstance` (also run at exit) aborts the exchanges in progress and drops what is still
// queued.
class HttpClient {
public:
    static HttpClient* getInstance();
    static void destroyInstance();

    // Queues the request; its response arrives at a frame after this one. Main thread only.
    void send(HttpRequest* request);
    // Blocks until every request sent so far has its response waiting for the next frame, or
    // `timeoutMs` has passed; true when none is still out. Lets a headless replay deliver each
    // answer at the same frame on every run, however fast the peer is.
    bool waitForResponses(long timeoutMs);

    void setTimeoutForConnect(int seconds) { _connectTimeoutMs = seconds * 1000; }
    int getTimeoutForConnect() const { return static_cast<int>(_connectTimeoutMs / 1000); }
    // How long the exchange may stall (no byte received) once connected.
    void setTimeoutForRead(int seconds) { _readTimeoutMs = seconds * 1000; }
    int getTimeoutForRead() const { return static_cast<int>(_readTimeoutMs / 1000); }
    // How long the whole exchange may take, connection included.
    void setTimeoutForTotal(int seconds) { _totalTimeoutMs = seconds * 1000; }
    int getTimeoutForTotal() const { return static_cast<int>(_totalTimeoutMs / 1000); }
    // Bodies past this size fail the exchange instead of filling memory.
    void setMaxResponseSize(size_t bytes) { _maxResponseBytes = bytes; }
    size_t getMaxResponseSize() const { return _maxResponseBytes; }

    // Trusts the PEM certificate(s) in `path` in addition to the system's authorities, for the
    // requests sent from now on; "" goes back to the system's alone. False (one log line, trust
    // unchanged) when the file cannot be read or holds no certificate.
    bool setExtraTrustedCertificate(const std::string& path);

    static constexpr int kDefaultConnectTimeout = 30;
    static constexpr int kDefaultReadTimeout = 30;
    static constexpr int kDefaultTotalTimeout = 60;
    // The game's answers are a few hundred bytes and its pictures icons.
    static constexpr size_t kDefaultMaxResponseSize = 1u << 20;

    ~HttpClient();

private:
    HttpClient();

    // From the transport, on its thread.
    void finished(HttpResult result);
    void deliver(const HttpResult& result);

    std::mutex _mutex;
    std::condition_variable _posted;
    size_t _unposted = 0;  // sent, but no response handed to the main thread yet
    bool _stopping = false;
    std::unique_ptr<HttpTransport> _transport;

    // Main thread only: the requests whose responses have not been delivered yet.
    std::map<uint64_t, RefPtr<HttpRequest>> _inFlight;
    uint64_t _nextId = 1;
    const uint64_t _serial;

    long _connectTimeoutMs = kDefaultConnectTimeout * 1000;
    long _readTimeoutMs = kDefaultReadTimeout * 1000;
    long _totalTimeoutMs = kDefaultTotalTimeout * 1000;
    size_t _maxResponseBytes = kDefaultMaxResponseSize;
    std::shared_ptr<const std::string> _trustBundle;
};

}  // namespace engine
