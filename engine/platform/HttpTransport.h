#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/network/HttpRequest.h"

namespace engine {

// What a transport needs of one request, copied on the main thread so that it never touches a Ref.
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

// What came back.
struct HttpResult {
    uint64_t id = 0;
    bool succeeded = false;
    long code = -1;  // -1 when no whole answer arrived (a transport failure)
    std::vector<char> body;
    std::vector<std::string> headers;
    std::string error;
};

// The platform's way of carrying HTTP exchanges, several side by side. Each job started gets
// exactly one call of the `Done` it was made with, from whatever thread the transport works on,
// unless the transport is destroyed first: destroying it aborts what is in progress and waits
// until no call of `Done` is running.
class HttpTransport {
public:
    using Done = std::function<void(HttpResult)>;

    virtual ~HttpTransport() = default;
    virtual void start(HttpJob job) = 0;
    // The certificate authorities HTTPS peers are checked against when a job names none, as PEM;
    // "" where the platform checks peers itself (a browser).
    virtual std::string systemAuthorities() const = 0;
};

std::unique_ptr<HttpTransport> makeHttpTransport(HttpTransport::Done done);

}  // namespace engine
