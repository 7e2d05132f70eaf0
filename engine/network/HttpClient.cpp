#include "engine/network/HttpClient.h"

#include <curl/curl.h>

#include <algorithm>
#include <array>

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

using CurlHandle = std::unique_ptr<CURL, decltype(&curl_easy_cleanup)>;
using CurlHeaders = std::unique_ptr<curl_slist, decltype(&curl_slist_free_all)>;

struct BodySink {
    std::vector<char>* body;
    size_t limit;
    bool tooLarge = false;
};

size_t appendBody(char* data, size_t size, size_t count, void* user) {
    auto* sink = static_cast<BodySink*>(user);
    const size_t length = size * count;
    if (sink->body->size() + length > sink->limit) {
        sink->tooLarge = true;
        return 0;  // makes curl stop with a write error
    }
    sink->body->insert(sink->body->end(), data, data + length);
    return length;
}

size_t appendHeader(char* data, size_t size, size_t count, void* user) {
    auto* headers = static_cast<std::vector<std::string>*>(user);
    std::string line(data, size * count);
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
    if (!line.empty()) headers->push_back(std::move(line));
    return size * count;
}

int abortWhenStopping(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    return static_cast<const std::atomic<bool>*>(user)->load() ? 1 : 0;
}

std::string systemAuthorities() {
    const curl_version_info_data* info = curl_version_info(CURLVERSION_NOW);
    std::vector<std::string> candidates;
    if (info->age >= CURLVERSION_NINTH && info->cainfo) candidates.emplace_back(info->cainfo);
    candidates.emplace_back("/etc/ssl/certs/ca-certificates.crt");
    for (const std::string& path : candidates) {
        if (std::optional<std::string> bundle = FileUtils::readFileAtPath(path)) return *bundle;
    }
    log("HttpClient: no system certificate bundle found; only the extra certificate is trusted");
    return {};
}

CurlHeaders headerList(const std::vector<std::string>& lines) {
    curl_slist* list = nullptr;
    for (const std::string& line : lines) {
        curl_slist* longer = curl_slist_append(list, line.c_str());
        if (!longer) break;
        list = longer;
    }
    return CurlHeaders(list, &curl_slist_free_all);
}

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
}

HttpClient::~HttpClient() {
    stopWorker();
    _inFlight.clear();
    curl_global_cleanup();
}

void HttpClient::send(HttpRequest* request) {
    if (!request) return;
    const uint64_t id = _nextId++;
    _inFlight.emplace(id, request);
    Job job{id,
            request->getRequestType(),
            request->getUrl(),
            request->getHeaders(),
            request->getRequestData(),
            _connectTimeoutMs,
            _readTimeoutMs,
            _maxResponseBytes,
            _trustBundle};
    {
        std::lock_guard<std::mutex> lock(_mutex);
        _queue.push_back(std::move(job));
    }
    startWorkerIfNeeded();
    _wakeUp.notify_one();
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
    std::string bundle = systemAuthorities();
    bundle += '\n';
    bundle += *extra;
    _trustBundle = std::make_shared<const std::string>(std::move(bundle));
    return true;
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
    }
    _abort = true;
    _wakeUp.notify_all();
    if (_worker.joinable()) _worker.join();
}

void HttpClient::workerLoop() {
    for (;;) {
        Job job;
        {
            std::unique_lock<std::mutex> lock(_mutex);
            _wakeUp.wait(lock, [this] { return _stopping || !_queue.empty(); });
            if (_stopping) return;
            job = std::move(_queue.front());
            _queue.pop_front();
        }
        auto result = std::make_shared<Result>(perform(job));
        std::lock_guard<std::mutex> lock(_mutex);
        if (_stopping) return;
        postToMainThread(std::move(result));
    }
}

HttpClient::Result HttpClient::perform(const Job& job) {
    Result result;
    result.id = job.id;
    CurlHandle curl(curl_easy_init(), &curl_easy_cleanup);
    if (!curl) {
        result.error = "cannot create a transfer";
        return result;
    }
    CURL* handle = curl.get();
    std::array<char, CURL_ERROR_SIZE> errorText{};
    BodySink sink{&result.body, job.maxResponseBytes};

    curl_easy_setopt(handle, CURLOPT_URL, job.url.c_str());
    curl_easy_setopt(handle, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);  // signals are process-wide; this is a thread
    curl_easy_setopt(handle, CURLOPT_CONNECTTIMEOUT_MS, job.connectTimeoutMs);
    // The read time-out is a stall: less than a byte a second over that long, waiting included.
    curl_easy_setopt(handle, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(handle, CURLOPT_LOW_SPEED_TIME, std::max(1L, job.readTimeoutMs / 1000));
    curl_easy_setopt(handle, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(handle, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(handle, CURLOPT_USERAGENT, "Ovivolley");
    curl_easy_setopt(handle, CURLOPT_ERRORBUFFER, errorText.data());
    if (job.trustBundle) {
        curl_blob blob{const_cast<char*>(job.trustBundle->data()), job.trustBundle->size(), CURL_BLOB_COPY};
        curl_easy_setopt(handle, CURLOPT_CAINFO_BLOB, &blob);
    }
    CurlHeaders headers = headerList(job.headers);
    if (headers) curl_easy_setopt(handle, CURLOPT_HTTPHEADER, headers.get());
    if (job.type == HttpRequest::Type::POST) {
        curl_easy_setopt(handle, CURLOPT_POST, 1L);
        curl_easy_setopt(handle, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(job.body.size()));
        curl_easy_setopt(handle, CURLOPT_COPYPOSTFIELDS, job.body.data());
    }
    curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, &appendBody);
    curl_easy_setopt(handle, CURLOPT_WRITEDATA, &sink);
    curl_easy_setopt(handle, CURLOPT_HEADERFUNCTION, &appendHeader);
    curl_easy_setopt(handle, CURLOPT_HEADERDATA, &result.headers);
    curl_easy_setopt(handle, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(handle, CURLOPT_XFERINFOFUNCTION, &abortWhenStopping);
    curl_easy_setopt(handle, CURLOPT_XFERINFODATA, &_abort);

    const CURLcode outcome = curl_easy_perform(handle);
    long status = 0;
    curl_easy_getinfo(handle, CURLINFO_RESPONSE_CODE, &status);
    result.code = status > 0 ? status : -1;
    result.succeeded = outcome == CURLE_OK;
    if (sink.tooLarge) {
        result.error = "the response is larger than " + std::to_string(job.maxResponseBytes) + " bytes";
    } else if (!result.succeeded) {
        result.error = errorText[0] ? errorText.data() : curl_easy_strerror(outcome);
    }
    return result;
}

void HttpClient::postToMainThread(std::shared_ptr<Result> result) {
    const uint64_t serial = _serial;
    Director::getInstance()->performInMainThread([serial, result = std::move(result)] {
        // The client may have been destroyed (or replaced) since the exchange finished.
        if (g_instance && g_instance->_serial == serial) g_instance->deliver(*result);
    });
}

void HttpClient::deliver(const Result& result) {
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
