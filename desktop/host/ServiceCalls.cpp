/*
 * Turns a ServiceRequest into a request of the engine's HTTP client and its response into a
 * ServiceAnswer. send() builds the URL, body and headers, and the response callback passes status
 * and text through fromHttp() to the caller's `done`. The base URL is asked for at each call and
 * not stored, so a change of address takes effect with the next one.
 */
#include "desktop/host/ServiceCalls.h"

#include "engine/director/Director.h"
#include "engine/network/HttpClient.h"
#include "engine/network/HttpRequest.h"
#include "engine/network/HttpResponse.h"
#include "game/app/GameUtils.h"
#include "game/online/JsonText.h"

namespace desktop {
namespace {

class HttpServiceCalls final : public ServiceCalls {
public:
    explicit HttpServiceCalls(std::function<std::string()> baseUrl) : _baseUrl(std::move(baseUrl)) {}

    bool available() const override { return !_baseUrl().empty(); }

    void send(const ServiceRequest& call, Done done) override {
        const std::string base = _baseUrl();
        if (base.empty()) {
            // Answered through the main thread's queue with a default ServiceAnswer, which reads
            // as unreachable. Calling `done` directly would run it inside send(), before the
            // caller has finished its own bookkeeping.
            engine::Director::getInstance()->performInMainThread([done = std::move(done)] { done({}); });
            return;
        }
        engine::HttpRequest* request = engine::HttpRequest::create();
        std::vector<std::string> headers;
        std::string url = base + call.path;
        if (call.post) {
            request->setRequestType(engine::HttpRequest::Type::POST);
            // A raw body takes precedence: when it is set, the fields of a POST are not sent, and
            // the content type is the caller's.
            const std::string body = call.body.empty() ? formText(call.fields) : call.body;
            headers.push_back("Content-Type: " + (call.body.empty()
                                                      ? std::string("application/x-www-form-urlencoded")
                                                      : call.contentType));
            request->setRequestData(body.data(), body.size());
        } else if (!call.fields.empty()) {
            url += "?" + formText(call.fields);
        }
        if (!call.bearer.empty()) headers.push_back("Authorization: Bearer " + call.bearer);
        request->setUrl(url);
        request->setHeaders(std::move(headers));
        request->setTag("service " + call.path);
        request->setResponseCallback(
            [done = std::move(done)](engine::HttpClient*, engine::HttpResponse* response) {
                // A failed transfer becomes -1, which makes fromHttp() skip the body.
                const long code = response->isSucceed() ? response->getResponseCode() : -1;
                done(ServiceAnswer::fromHttp(code, response->getResponseDataString()));
            });
        engine::HttpClient::getInstance()->send(request);
    }

private:
    std::function<std::string()> _baseUrl;
};

}  // namespace

ServiceAnswer ServiceAnswer::fromHttp(long httpStatus, const std::string& body) {
    ServiceAnswer answer;
    answer.httpStatus = httpStatus;
    Json::Value root;
    std::string reason;
    // The order matters: the root must be known to be an object before "status" is looked up. On
    // failure the HTTP status is kept but `status` stays -1, so a 404 with an HTML page counts as
    // unreachable and not as refused.
    if (httpStatus < 0 || !JsonText::parse(body, root, reason) || !root.isObject() || !root["status"].isInt())
        return answer;
    answer.status = root["status"].asInt();
    if (root["message"].isString()) answer.message = root["message"].asString();
    // Without "data" this is null, and succeeded() is then false even for HTTP 200 with status 0.
    answer.data = root["data"];
    return answer;
}

std::string formText(const std::vector<std::pair<std::string, std::string>>& fields) {
    std::string text;
    for (const auto& [name, value] : fields) {
        // Each pair adds at least its "=", so the text is empty only before the first pair, even
        // if that pair's name and value are both empty.
        if (!text.empty()) text += '&';
        text += GameUtils::percentEncode(name) + "=" + GameUtils::percentEncode(value);
    }
    return text;
}

std::unique_ptr<ServiceCalls> makeHttpServiceCalls(std::function<std::string()> baseUrl) {
    return std::make_unique<HttpServiceCalls>(std::move(baseUrl));
}

}  // namespace desktop
