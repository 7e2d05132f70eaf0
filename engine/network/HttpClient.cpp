/*
 * Carries each request from the main thread to the transport and its result back. send files the
 * request under an id and starts a job made of copies; finished takes the result on the
 * transport's thread and posts it to the main thread, where deliver finds the request by id and
 * runs its callback. The mutex guards only the stop flag and the count of unposted answers, while
 * the request map stays on the main thread.
 */
#include "engine/network/HttpClient.h"

#include <chrono>
#include <optional>

#include "engine/core/Log.h"
#include "engine/director/Director.h"
#include "engine/resource/FileUtils.h"

namespace engine {
namespace {

// Main thread only, like every use of the client.
HttpClient* g_instance = nullptr;
// Gives each client its own number, so a result posted for a destroyed client is not delivered to
// its successor.
uint64_t g_nextSerial = 1;

// Joins the worker at exit when main() did not.
struct ShutdownAtExit {
    ~ShutdownAtExit() { HttpClient::destroyInstance(); }
};

}  // namespace

HttpClient* HttpClient::getInstance() {
    static ShutdownAtExit shutdown;
    if (!g_instance) g_instance = new HttpClient();
    return g_instance;
}

void HttpClient::destroyInstance() {
    delete std::exchange(g_instance, nullptr);
}

HttpClient::HttpClient() : _serial(g_nextSerial++) {
    // The callback holds a bare `this`, so the transport must be gone before the client's members
    // are.
    _transport = makeHttpTransport([this](HttpResult result) { finished(std::move(result)); });
}

HttpClient::~HttpClient() {
    {
        // Held only for this block: finished takes the same mutex, so resetting the transport
        // under it could deadlock if the reset waits for that thread.
        std::lock_guard<std::mutex> lock(_mutex);
        _stopping = true;
        _unposted = 0;  // what was out is dropped unanswered
    }
    _posted.notify_all();
    _transport.reset();  // no answer arrives once it is gone
    _inFlight.clear();
}

void HttpClient::send(HttpRequest* request) {
    if (!request) return;
    const uint64_t id = _nextId++;
    _inFlight.emplace(id, request);
    HttpJob job{id,
                request->getRequestType(),
                request->getUrl(),
                request->getHeaders(),
                request->getRequestData(),
                _connectTimeoutMs,
                _readTimeoutMs,
                _totalTimeoutMs,
                _maxResponseBytes,
                _trustBundle};
    {
        std::lock_guard<std::mutex> lock(_mutex);
        // Counted before the start, since the answer may come at once on the other thread.
        // finished would then find 0 and skip its decrement, and the late increment would leave
        // the count at 1 for good.
        ++_unposted;
    }
    _transport->start(std::move(job));
}

bool HttpClient::setExtraTrustedCertificate(const std::string& path) {
    if (path.empty()) {
        _trustBundle.reset();
        return true;
    }
    std::optional<std::string> extra = FileUtils::readFileAtPath(path);
    if (!extra || extra->find("-----BEGIN CERTIFICATE-----") == std::string::npos) {
        log("HttpClient: cannot trust '%s': no PEM certificate there", path.c_str());
        return false;
    }
    std::string bundle = _transport->systemAuthorities();
    // Keeps the first line of the extra certificate apart from a system bundle that lacks a final
    // newline.
    bundle += '\n';
    bundle += *extra;
    // A new string each time, so jobs already sent keep the bundle they started with.
    _trustBundle = std::make_shared<const std::string>(std::move(bundle));
    return true;
}

bool HttpClient::waitForResponses(long timeoutMs) {
    std::unique_lock<std::mutex> lock(_mutex);
    // True means that the answers are posted, not that their callbacks have run.
    return _posted.wait_for(lock, std::chrono::milliseconds(timeoutMs), [this] { return _unposted == 0; });
}

void HttpClient::finished(HttpResult result) {
    std::lock_guard<std::mutex> lock(_mutex);
    if (_stopping) return;
    if (_unposted > 0) --_unposted;
    // The lock is held to the end of the method, so a waiter woken here goes on only after the
    // result has been posted below.
    _posted.notify_all();
    const uint64_t serial = _serial;
    // The shared pointer lets copies of the closure share one result instead of duplicating the
    // body.
    Director::getInstance()->performInMainThread([serial, result = std::make_shared<HttpResult>(std::move(result))] {
        // The client may have been destroyed (or replaced) since the exchange finished.
        if (g_instance && g_instance->_serial == serial) g_instance->deliver(*result);
    });
}

void HttpClient::deliver(const HttpResult& result) {
    auto found = _inFlight.find(result.id);
    if (found == _inFlight.end()) return;
    RefPtr<HttpRequest> request = std::move(found->second);
    // Erased before the callback runs, because the callback may call send and change the map. The
    // local pointer keeps the request alive until the end.
    _inFlight.erase(found);

    RefPtr<HttpResponse> response = HttpResponse::create(request.get());
    response->setSucceed(result.succeeded);
    response->setResponseCode(result.code);
    response->setResponseData(result.body);
    response->setResponseHeaders(result.headers);
    response->setErrorBuffer(result.error);
    if (!result.succeeded) {
        log("HttpClient: request '%s' failed: %s", request->getTag().c_str(), result.error.c_str());
    }
    // A copy: the callback may replace the request's callback, or drop the last other reference.
    HttpRequest::Callback callback = request->getResponseCallback();
    // Stays the last step: the callback may destroy the client, so nothing after it may use a
    // member.
    if (callback) callback(this, response.get());
}

}  // namespace engine
