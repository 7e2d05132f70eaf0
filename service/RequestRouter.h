#pragma once

#include <memory>
#include <string>
#include <vector>

#include "service/Clock.h"
#include "service/Envelope.h"
#include "service/QueryString.h"
#include "service/ServiceStore.h"

namespace service {

// What the answers depend on besides the database.
struct ServiceSettings {
    std::string checksumSalt;  // a secret: never logged, never answered
    int dailyReward = 5;
    std::string bonusMessage;  // "" lets the game show its own congratulation
    std::string installLink = "https://ovivolley.example/app";
    size_t maxTargetBytes = 4096;  // path and query of one request
    size_t maxValueBytes = 1024;   // one decoded query value
};

// Turns one request (method, raw target, body size) into its answer: the four paths of the
// game, each with its query keys, its checksum and its records, and /healthz, which answers 200
// while the database answers and takes writes, and 503 when it does not. Safe to call from many
// threads.
class RequestRouter {
public:
    RequestRouter(ServiceSettings settings, ServiceStore& store, Clock clock);

    Reply handle(const std::string& method, const std::string& target, size_t bodyBytes);

    // Whether the path part of a target is one of the four or an unsigned path.
    static bool knowsPath(const std::string& target);
    // Whether a path is answered without a checksum (/healthz): such paths record nothing and
    // grant nothing, and they are the only ones that answer status 0 to an unsigned request.
    static bool isUnsignedPath(const std::string& path);
    // The path part of a target when it is one the router knows, else "-": what the log may show.
    static std::string loggablePath(const std::string& target);

    // The four paths: their keys, what their checksum covers, and their answer.
    struct Endpoint;
    static const std::vector<Endpoint>& endpoints();

private:
    struct UnsignedEndpoint;
    static const UnsignedEndpoint* findUnsignedEndpoint(const std::string& path);

    Reply answerHealth(const std::string& method);
    Reply answerDailyBonus(const Query& query);
    Reply answerRemoteToken(const Query& query);
    Reply answerInstallApps(const Query& query);
    Reply answerNewQuestion(const Query& query);
    Reply checked(const Endpoint& endpoint, const Query& query);

    ServiceSettings _settings;
    ServiceStore& _store;
    Clock _clock;
};

}  // namespace service
