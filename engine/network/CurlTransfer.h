#pragma once

#include <curl/curl.h>

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/network/HttpRequest.h"

namespace engine {

// What the HttpClient's worker needs of one request, copied on the main thread so that the
// worker never touches a Ref.
struct HttpJob {
    uint64_t id = 0;
    HttpRequest::Type type = HttpRequest::Type::GET;
    std::string url;
    std::vector<std::string> headers;
    std::vector<char> body;
    long connectTimeoutMs = 0;
    long readTimeoutMs = 0;   // a stall: less than a byte a second over that long
    long totalTimeoutMs = 0;  // the whole exchange, connection included
    size_t maxResponseBytes = 0;
    std::shared_ptr<const std::string> trustBundle;  // null: the system's authorities
};

// What came back, handed to the main thread.
struct HttpResult {
    uint64_t id = 0;
    bool succeeded = false;
    long code = -1;  // -1 when no whole answer arrived (a transport failure)
    std::vector<char> body;
    std::vector<std::string> headers;
    std::string error;
};

// One exchange on a curl easy handle, driven by the worker's multi handle. Peer verification is
// always on; only http and https are fetched; redirects are not followed.
class CurlTransfer {
public:
    explicit CurlTransfer(HttpJob job);
    ~CurlTransfer();
    CurlTransfer(const CurlTransfer&) = delete;
    CurlTransfer& operator=(const CurlTransfer&) = delete;

    // Null when curl could not make a handle; the result then says why.
    CURL* handle() const { return _easy; }
    // The result once curl reports the exchange done with `outcome`.
    HttpResult finish(CURLcode outcome);
    // The result of a transfer that never started.
    HttpResult failWithoutStarting(const std::string& why);

    static std::string systemAuthorities();

private:
    void configure();
    static size_t appendBody(char* data, size_t size, size_t count, void* user);
    static size_t appendHeader(char* data, size_t size, size_t count, void* user);

    HttpJob _job;
    CURL* _easy = nullptr;
    curl_slist* _headerList = nullptr;
    HttpResult _result;
    bool _tooLarge = false;
    std::array<char, CURL_ERROR_SIZE> _errorText{};
};

}  // namespace engine
