#pragma once

#include <curl/curl.h>

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/HttpTransport.h"

namespace engine {

// One exchange on a curl easy handle, driven by the transport's multi handle. Peer verification is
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
