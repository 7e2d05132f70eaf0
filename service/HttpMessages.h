#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "service/ServedFile.h"

namespace service {

// One request as the HTTP engine read it, whole: head checked, body read.
struct HttpRequest {
    std::string method;
    std::string target;  // raw path and query, as the request line has it
    std::vector<std::pair<std::string, std::string>> headers;
    size_t bodyBytes = 0;
    std::string body;  // kept for the paths that read one (a form, a replay)
    std::string remoteAddress;

    // Every line of a header (any case) given more than once, as one comma-separated value.
    std::string header(const std::string& name) const;
};

// What the engine sends back: a status, headers, and a body held whole or a part of a file.
struct HttpAnswer {
    int status = 200;
    std::vector<std::pair<std::string, std::string>> headers;  // Content-Length is the engine's
    std::string body;
    std::shared_ptr<const ServedFile> file;  // when set, its bytes from fileOffset are the body
    uint64_t fileOffset = 0;
    uint64_t fileLength = 0;

    uint64_t bodyLength() const { return file ? fileLength : body.size(); }
};

// A request the engine refused before it was whole: too large, unreadable, an unknown method.
struct RefusedRequest {
    int status = 400;    // 400, 405 or 431
    std::string method;  // the request line's first word, any bytes
    std::string target;  // "" when the line could not be read
    std::string remoteAddress;
};

}  // namespace service
