#include "engine/network/HttpClient.h"

#include <curl/curl.h>

#include <chrono>
#include <optional>

#include "engine/core/Log.h"
#include "engine/director/Director.h"
#include "engine/resource/FileUtils.h"

namespace engine {
namespace {

// Main thread only, like every use of the client.
HttpClient* g_instance = nullptr;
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
    curl_global_init(CURL_GLOBAL_DEFAULT);
    _multi = curl_multi_init();
}

HttpClient::~HttpClient() {
    stopWorker();
    _inFlight.clear();
    if (_multi) curl_multi_cleanup(_multi);
    curl_global_cleanup();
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
        _queue.push_back(std::move(job));
        ++_unposted;
    }
    startWorkerIfNeeded();
    if (_multi) curl_multi_wakeup(_multi);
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
    std::string bundle = CurlTransfer::systemAuthorities();
    bundle += '\n';
    bundle += *extra;
    _trustBundle = std::make_shared<const std::string>(std::move(bundle));
    return true;
}

bool HttpClient::waitForResponses(long timeoutMs) {
    std::unique_lock<std::mutex> lock(_mutex);
    return _posted.wait_for(lock, std::chrono::milliseconds(timeoutMs), [this] { return _unposted == 0; });
}

void HttpClient::startWorkerIfNeeded() {
    if (_worker.joinable()) return;
    _worker = std::thread([this] { workerLoop(); });
}

void HttpClient::stopWorker() {
    {
        std::lock_guard<std::mutex> lock(_mutex);
        _stopping = true;
        _queue.clear();
        _unposted = 0;  // what was out is dropped unanswered
    }
    _posted.notify_all();
    if (_multi) curl_multi_wakeup(_multi);
    if (_worker.joinable()) _worker.join();
}

void HttpClient::workerLoop() {
    if (!_multi) log("HttpClient: curl could not make a multi handle; every request fails");
    std::map<CURL*, std::unique_ptr<CurlTransfer>> active;
    while (takeQueuedJobs(active)) {
        int running = 0;
        if (_multi) {
            curl_multi_perform(_multi, &running);
            finishDoneTransfers(active);
        }
        // Sleeps until a socket is ready, a time-out is due or send()/stop wakes it up.
        if (!_multi || curl_multi_poll(_multi, nullptr, 0, 1000, nullptr) != CURLM_OK)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    // Stopping: the exchanges in progress are dropped unanswered.
    for (auto& [handle, transfer] : active) curl_multi_remove_handle(_multi, handle);
}

bool HttpClient::takeQueuedJobs(std::map<CURL*, std::unique_ptr<CurlTransfer>>& active) {
    std::deque<HttpJob> jobs;
    {
        std::lock_guard<std::mutex> lock(_mutex);
        if (_stopping) return false;
        jobs.swap(_queue);
    }
    for (HttpJob& job : jobs) {
        auto transfer = std::make_unique<CurlTransfer>(std::move(job));
        CURL* handle = transfer->handle();
        if (!_multi || !handle || curl_multi_add_handle(_multi, handle) != CURLM_OK) {
            auto result =
                std::make_shared<HttpResult>(transfer->failWithoutStarting("cannot start a transfer"));
            std::lock_guard<std::mutex> lock(_mutex);
            postToMainThread(std::move(result));
            continue;
        }
        active.emplace(handle, std::move(transfer));
    }
    return true;
}

void HttpClient::finishDoneTransfers(std::map<CURL*, std::unique_ptr<CurlTransfer>>& active) {
    int left = 0;
    while (CURLMsg* message = curl_multi_info_read(_multi, &left)) {
        if (message->msg != CURLMSG_DONE) continue;
        CURL* handle = message->easy_handle;
        const CURLcode outcome = message->data.result;
        auto found = active.find(handle);
        curl_multi_remove_handle(_multi, handle);
        if (found == active.end()) continue;
        auto result = std::make_shared<HttpResult>(found->second->finish(outcome));
        active.erase(found);
        std::lock_guard<std::mutex> lock(_mutex);
        if (!_stopping) postToMainThread(std::move(result));
    }
}

// Called with _mutex held.
void HttpClient::postToMainThread(std::shared_ptr<HttpResult> result) {
    if (_unposted > 0) --_unposted;
    _posted.notify_all();
    const uint64_t serial = _serial;
    Director::getInstance()->performInMainThread([serial, result = std::move(result)] {
        // The client may have been destroyed (or replaced) since the exchange finished.
        if (g_instance && g_instance->_serial == serial) g_instance->deliver(*result);
    });
}

void HttpClient::deliver(const HttpResult& result) {
    auto found = _inFlight.find(result.id);
    if (found == _inFlight.end()) return;
    RefPtr<HttpRequest> request = std::move(found->second);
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
    if (callback) callback(this, response.get());
}

}  // namespace engine
