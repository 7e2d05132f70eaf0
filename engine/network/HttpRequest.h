#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/RefPtr.h"

namespace engine {

class HttpClient;
class HttpResponse;

// One HTTP exchange to be sent by the HttpClient: URL, method, headers, body, a tag that the
// response carries back, and the callback that receives the response on the main thread.
// The client copies what it sends when `send` is called, so changing a request afterwards only
// affects a later send.
class HttpRequest : public Ref {
public:
    enum class Type { GET, POST };
    using Callback = std::function<void(HttpClient*, HttpResponse*)>;

    static HttpRequest* create();
    bool init() { return true; }

    void setUrl(std::string url) { _url = std::move(url); }
    const std::string& getUrl() const { return _url; }
    void setRequestType(Type type) { _type = type; }
    Type getRequestType() const { return _type; }
    // Whole header lines, e.g. "Content-Type: application/json; charset=utf-8".
    void setHeaders(std::vector<std::string> headers) { _headers = std::move(headers); }
    const std::vector<std::string>& getHeaders() const { return _headers; }
    void setRequestData(const char* data, size_t length) { _body.assign(data, data + length); }
    const std::vector<char>& getRequestData() const { return _body; }
    void setTag(std::string tag) { _tag = std::move(tag); }
    const std::string& getTag() const { return _tag; }

    void setResponseCallback(Callback callback) {
        _target.reset();
        _callback = std::move(callback);
    }
    // A member function of an engine object; the request keeps the object alive until the
    // response has been delivered, so a layer that leaves the screen meanwhile is never called
    // after its destruction.
    template <class T>
    void setResponseCallback(T* target, void (T::*member)(HttpClient*, HttpResponse*)) {
        _target = target;
        _callback = [target, member](HttpClient* client, HttpResponse* response) {
            (target->*member)(client, response);
        };
    }
    const Callback& getResponseCallback() const { return _callback; }

private:
    std::string _url;
    Type _type = Type::GET;
    std::vector<std::string> _headers;
    std::vector<char> _body;
    std::string _tag;
    Callback _callback;
    RefPtr<Ref> _target;
};

}  // namespace engine
