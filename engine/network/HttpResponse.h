#pragma once

#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/RefPtr.h"
#include "engine/network/HttpRequest.h"

namespace engine {

// What came back for one HttpRequest. `isSucceed` tells whether the exchange completed (any
// status code, 404 included) or failed at the transport (no connection, time-out, TLS error, a
// peer gone or stalled mid-answer, …); a transport failure has the response code -1 and no body,
// even when a status line had arrived (a body past the size cap fails with the code received).
// The response keeps its request alive, so its tag is readable even when the sender dropped the
// request long ago.
class HttpResponse : public Ref {
public:
    static HttpResponse* create(HttpRequest* request);
    bool init(HttpRequest* request) {
        _request = request;
        return true;
    }

    HttpRequest* getHttpRequest() const { return _request.get(); }
    bool isSucceed() const { return _succeeded; }
    long getResponseCode() const { return _responseCode; }
    const std::vector<char>& getResponseData() const { return _body; }
    std::string getResponseDataString() const { return std::string(_body.begin(), _body.end()); }
    // Raw header lines as received, status line included.
    const std::vector<std::string>& getResponseHeaders() const { return _headers; }
    const std::string& getErrorBuffer() const { return _error; }

    void setSucceed(bool succeeded) { _succeeded = succeeded; }
    void setResponseCode(long code) { _responseCode = code; }
    void setResponseData(std::vector<char> body) { _body = std::move(body); }
    void setResponseHeaders(std::vector<std::string> headers) { _headers = std::move(headers); }
    void setErrorBuffer(std::string error) { _error = std::move(error); }

private:
    RefPtr<HttpRequest> _request;
    bool _succeeded = false;
    long _responseCode = -1;
    std::vector<char> _body;
    std::vector<std::string> _headers;
    std::string _error;
};

}  // namespace engine
