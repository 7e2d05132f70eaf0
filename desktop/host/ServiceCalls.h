#pragma once

#include <json/value.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace desktop {

// One call of the web service's API.
struct ServiceRequest {
    bool post = false;
    std::string path;                                         // "/leaderboard/ticket"
    std::vector<std::pair<std::string, std::string>> fields;  // the form (POST) or the query (GET)
    std::string body;         // a POST's raw body instead of the form (a replay)
    std::string contentType;  // of `body`
    std::string bearer;       // the player's token, or ""
};

// What came back: the HTTP status and the usual envelope {"status","message","data"}.
struct ServiceAnswer {
    long httpStatus = -1;  // -1 when nothing came back
    int status = -1;       // the envelope's; -1 when the body was no envelope
    std::string message;
    Json::Value data;

    bool succeeded() const { return httpStatus == 200 && status == 0 && data.isObject(); }
    // The service said no to this request: asking again the same way gets the same answer.
    bool refused() const { return httpStatus >= 400 && httpStatus < 500 && status >= 0; }
    // Nothing usable came back (no network, no service, a server fault, a stranger's page).
    bool unreachable() const { return !succeeded() && !refused(); }

    static ServiceAnswer fromHttp(long httpStatus, const std::string& body);
};

// The host's way to the service. Each call gets exactly one answer on the main thread, at a
// later frame, never during `send`; a call sent with no service answers as unreachable.
class ServiceCalls {
public:
    using Done = std::function<void(const ServiceAnswer&)>;
    virtual ~ServiceCalls() = default;
    virtual void send(const ServiceRequest& request, Done done) = 0;
    // False when there is no service to talk to (--no-service, or it did not start).
    virtual bool available() const = 0;
};

// Over the engine's HTTP client, to the service at the base URL `baseUrl` gives when called.
std::unique_ptr<ServiceCalls> makeHttpServiceCalls(std::function<std::string()> baseUrl);

// "a=1&b=x%20y" with every value percent-encoded.
std::string formText(const std::vector<std::pair<std::string, std::string>>& fields);

}  // namespace desktop
