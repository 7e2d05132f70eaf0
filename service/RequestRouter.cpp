/*
 * Takes a request from its raw target to a Reply. The target is split at its first '?', the path
 * is looked up in a table, and the row found there drives the rest: the keys that must be present,
 * the checksum, then a pointer to the member that answers. The answer methods check the values
 * before they call the store, and a store failure becomes a reply in storeFailure. The router
 * keeps its own settings and clock but only a reference to the store, which must outlive it.
 */
#include "service/RequestRouter.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <vector>

#include "service/Checksum.h"
#include "service/DayRule.h"
#include "service/DeviceFields.h"
#include "service/ShownText.h"

namespace service {

// `signedKeys` and `checksumKey` must also stand in `keys`, as must a key that an answer reads
// with *query.find: handle tests `keys` alone before those pointers are dereferenced. An optional
// key, such as claim, stays out of the row and is tested for null where it is read.
struct RequestRouter::Endpoint {
    const char* path;
    std::vector<const char*> keys;        // every key the game sends, in its order
    std::vector<const char*> signedKeys;  // whose values, joined, the checksum covers
    const char* checksumKey;
    Reply (RequestRouter::*answer)(const Query&);
};

// handle calls these before it looks at the method, the body or the query, so `answer` gets the
// method and must judge it itself.
struct RequestRouter::UnsignedEndpoint {
    const char* path;
    Reply (RequestRouter::*answer)(const std::string& method);
};

namespace {

const char* const kChecksumMismatch = "The request's checksum does not match: nothing was changed.";

// `why` is a fragment without a full stop: it is set into the caller's sentence and also passed on
// bare as the reason.
Reply badRequest(const std::string& why) {
    return refusal(400, ApiStatus::API_REFUSED, "Bad request: " + why + ".", why);
}

// A lock held elsewhere, a lost connection or a damaged file: the service is unavailable for a
// while (503), not broken. Only a value the database will not hold is the request's own fault.
Reply storeFailure(const StoreFailure& failure, const std::string& what) {
    if (failure.fault == StoreFault::REFUSED) return badRequest("a value the database cannot hold");
    if (failure.fault == StoreFault::BUSY) {
        return refusal(503, ApiStatus::API_NOTICE, "The service is busy, please try again in a moment.",
                       "database busy on " + what + ": " + failure.detail);
    }
    return refusal(503, ApiStatus::API_NOTICE,
                   "The service could not complete the request, please try again later.",
                   "database failure on " + what + ": " + failure.detail);
}

// `min` and `max` must lie within int, or the final cast could change the value.
std::optional<int> parseInt(const std::string& text, long min, long max) {
    // strtol would skip leading blanks and take a '+'; this test refuses both. A lone "-" passes
    // here but converts nothing, so `end` stays on the '-' and the next test refuses it, as it
    // does the 'a' of "12a".
    if (text.empty() || (text[0] != '-' && (text[0] < '0' || text[0] > '9'))) return std::nullopt;
    // strtol sets errno on overflow but never clears it, so an old ERANGE would refuse a good
    // number.
    errno = 0;
    char* end = nullptr;
    const long value = std::strtol(text.c_str(), &end, 10);
    if (errno == ERANGE || *end != '\0' || value < min || value > max) return std::nullopt;
    return static_cast<int>(value);
}

// Only the first '?' separates: "/a?b=1?c" gives "/a" and "b=1?c".
std::pair<std::string, std::string> splitTarget(const std::string& target) {
    const size_t mark = target.find('?');
    if (mark == std::string::npos) return {target, ""};
    return {target.substr(0, mark), target.substr(mark + 1)};
}

// The match is exact, and the pointer stays valid because the table is static and never changes.
const RequestRouter::Endpoint* findEndpoint(const std::string& path) {
    for (const RequestRouter::Endpoint& endpoint : RequestRouter::endpoints()) {
        if (path == endpoint.path) return &endpoint;
    }
    return nullptr;
}

}  // namespace

const std::vector<RequestRouter::Endpoint>& RequestRouter::endpoints() {
    // Built once, on the first call, and only read afterwards, so threads share it without a lock.
    // The order in `signedKeys` is the order in which the values are joined, so a change there
    // changes which checksums match. The last row spells its key checkSum, unlike the others.
    static const std::vector<Endpoint> table = {
        {"/checkDailyBonus",
         {"uuid", "platform", "appVer", "buildVer", "os", "deviceName", "jailBroken", "language", "country",
          "timeZone", "checksum"},
         {"uuid", "platform", "appVer", "buildVer", "os", "deviceName", "jailBroken"},
         "checksum",
         &RequestRouter::answerDailyBonus},
        {"/updateRemoteToken",
         {"uuid", "token", "checksum"},
         {"uuid", "token"},
         "checksum",
         &RequestRouter::answerRemoteToken},
        {"/checkFoInstallApps",
         {"uuid", "platform", "checksum"},
         {"uuid", "platform"},
         "checksum",
         &RequestRouter::answerInstallApps},
        {"/getNewQuestion", {"level", "checkSum"}, {"level"}, "checkSum", &RequestRouter::answerNewQuestion},
    };
    return table;
}

RequestRouter::RequestRouter(ServiceSettings settings, ServiceStore& store, Clock clock)
    : _settings(std::move(settings)), _store(store), _clock(std::move(clock)) {}

const RequestRouter::UnsignedEndpoint* RequestRouter::findUnsignedEndpoint(const std::string& path) {
    // Where a load balancer asks whether this instance can serve: no checksum, no records.
    static const UnsignedEndpoint table[] = {
        {"/healthz", &RequestRouter::answerHealth},
    };
    for (const UnsignedEndpoint& endpoint : table) {
        if (path == endpoint.path) return &endpoint;
    }
    return nullptr;
}

bool RequestRouter::isUnsignedPath(const std::string& path) {
    return findUnsignedEndpoint(path) != nullptr;
}

bool RequestRouter::knowsPath(const std::string& target) {
    const std::string path = splitTarget(target).first;
    return isUnsignedPath(path) || findEndpoint(path) != nullptr;
}

// The path has no '?' left, so the second split inside knowsPath changes nothing: "/healthz?x=1"
// gives "/healthz".
std::string RequestRouter::loggablePath(const std::string& target) {
    const std::string path = splitTarget(target).first;
    return knowsPath(path) ? path : "-";
}

// The first check that fails decides the reply, so their order shows: a POST to an unknown path
// gets the unknown-path reply, not 405.
Reply RequestRouter::handle(const std::string& method, const std::string& target, size_t bodyBytes) {
    // Counts path and query together; a target of exactly the limit still passes.
    if (target.size() > _settings.maxTargetBytes) return badRequest("the request is too large");
    const auto [path, queryText] = splitTarget(target);
    if (const UnsignedEndpoint* open = findUnsignedEndpoint(path)) return (this->*open->answer)(method);
    const Endpoint* endpoint = findEndpoint(path);
    if (!endpoint) return unknownPath("unknown path");
    // Not even HEAD: these GETs change records, and a HEAD would spend a grant on an unseen answer.
    if (method != "GET") {
        return refusal(405, ApiStatus::API_REFUSED, "Only GET is accepted.",
                       "method " + shownText(method, 16));
    }
    if (bodyBytes > 0) return badRequest("a GET request carries no body");
    QueryParse parsed = parseQuery(queryText, _settings.maxValueBytes);
    if (!parsed.query) return badRequest(parsed.error);
    // Presence only: an empty value is left to the answer methods, as answerRemoteToken does for
    // token.
    for (const char* key : endpoint->keys) {
        if (!parsed.query->find(key)) return badRequest(std::string("the key '") + key + "' is missing");
    }
    return checked(*endpoint, *parsed.query);
}

Reply RequestRouter::checked(const Endpoint& endpoint, const Query& query) {
    std::string signedText;
    // Values are joined bare, with no key names or separator: uuid "ab" and platform "ios" give
    // "abios".
    for (const char* key : endpoint.signedKeys) signedText += *query.find(key);
    if (!checksumMatches(_settings.checksumSalt, signedText, *query.find(endpoint.checksumKey))) {
        // HTTP 200 all the same: a client learns of the refusal from the API status, not the HTTP
        // code. Returning here keeps the answer method, and so the store, out of reach.
        return refusal(200, ApiStatus::API_REFUSED, kChecksumMismatch, "checksum mismatch");
    }
    return (this->*endpoint.answer)(query);
}

Reply RequestRouter::answerHealth(const std::string& method) {
    if (method != "GET" && method != "HEAD") {
        return refusal(405, ApiStatus::API_REFUSED, "Only GET is accepted.",
                       "method " + shownText(method, 16));
    }
    // Reads only, unless the latest writes failed (then one row of the store's own, at most once
    // a second): cheap enough for a load balancer asking every second.
    StoreFailure failure;
    if (!_store.ping(failure)) {
        return refusal(503, ApiStatus::API_NOTICE, "The database does not answer or does not take writes.",
                       "health check: " + failure.detail);
    }
    Json::Value data(Json::objectValue);
    data["database"] = "ok";
    return success(data);
}

// Nothing is recorded until every check below has passed; the grant is the only store call.
Reply RequestRouter::answerDailyBonus(const Query& query) {
    DeviceReport device;
    device.deviceId = *query.find("uuid");
    device.platform = *query.find("platform");
    device.appVersion = *query.find("appVer");
    device.buildVersion = *query.find("buildVer");
    device.osName = *query.find("os");
    device.deviceName = *query.find("deviceName");
    device.language = *query.find("language");
    device.country = *query.find("country");
    const std::string& jailBroken = *query.find("jailBroken");
    // An empty string means no fault. The platform is passed by pointer because answerRemoteToken
    // has none to check.
    if (std::string fault = deviceFieldsFault(device.deviceId, &device.platform); !fault.empty())
        return badRequest(fault);
    // Just these two spellings: "TRUE", "1" and "" are refused rather than read as false.
    if (jailBroken != "true" && jailBroken != "false")
        return badRequest("'jailBroken' is neither true nor false");
    device.jailBroken = jailBroken == "true";
    const auto zone = parseInt(*query.find("timeZone"), kMinTimeZoneMinutes, kMaxTimeZoneMinutes);
    if (!zone) return badRequest("'timeZone' is not a whole number of minutes from -720 to 840");
    device.timeZoneMinutes = *zone;

    // The game's id of this claim, outside the checksum: a retry of it is answered as it was.
    const std::string* claim = query.find("claim");
    // A missing claim and an empty one become the same "", which the store takes as no id.
    const std::string claimId = claim ? *claim : std::string();
    if (!claimId.empty() && !ServiceStore::isClaimId(claimId))
        return badRequest("'claim' is not 8 to 64 letters, digits, '-' or '_'");

    StoreFailure failure;
    const auto reward = _store.grantDailyBonus(device, claimId, _settings.dailyReward, _clock(), failure);
    // Nullopt is the failure; a reward of 0 is a success that granted nothing, so test the
    // optional and not its value.
    if (!reward) return storeFailure(failure, "the daily bonus");
    Json::Value data(Json::objectValue);
    data["reward"] = *reward;
    // A retry with the same claim id gets the first grant's reward and so the message again; a
    // second claim that day under another id gets 0 and no message.
    if (*reward > 0 && !_settings.bonusMessage.empty()) data["message"] = _settings.bonusMessage;
    Reply reply = success(data);
    reply.reason = failure.detail;  // a note for the log, when the store had one
    return reply;
}

Reply RequestRouter::answerRemoteToken(const Query& query) {
    const std::string& deviceId = *query.find("uuid");
    const std::string& token = *query.find("token");
    if (std::string fault = deviceFieldsFault(deviceId); !fault.empty()) return badRequest(fault);
    if (token.empty()) return badRequest("the key 'token' is empty");
    StoreFailure failure;
    if (!_store.saveToken(deviceId, token, _clock(), failure)) return storeFailure(failure, "the push token");
    Json::Value data(Json::objectValue);
    data["registered"] = true;
    return success(data);
}

// Uses neither the store nor the clock. The platform must be sent and is signed, but the link does
// not depend on it.
Reply RequestRouter::answerInstallApps(const Query& query) {
    if (query.find("uuid")->empty()) return badRequest("the key 'uuid' is empty");
    Json::Value data(Json::objectValue);
    data["link"] = _settings.installLink;
    return success(data);
}

Reply RequestRouter::answerNewQuestion(const Query& query) {
    // The whole int range is allowed, so a negative level reaches the store, while 2147483648 is
    // refused.
    const auto level = parseInt(*query.find("level"), INT_MIN, INT_MAX);
    if (!level) return badRequest("'level' is not a whole number");
    StoreFailure failure;
    const std::optional<Question> question = _store.pickQuestion(*level, failure);
    // pickQuestion returns nullopt for an error and for a level without questions alike. The fault
    // must be tested first, or a database error would be answered as a missing question.
    if (failure.fault != StoreFault::NONE) return storeFailure(failure, "the question");
    if (!question) {
        return refusal(200, ApiStatus::API_NOTICE,
                       "There is no question for level " + std::to_string(*level) + ".",
                       "no question for the level");
    }
    Json::Value data(Json::objectValue);
    data["id"] = static_cast<Json::Int64>(question->id);
    data["level"] = question->level;
    data["question"] = question->text;
    // Set before the loop so that a question without answers still carries [] and not a missing
    // key.
    data["answers"] = Json::Value(Json::arrayValue);
    for (const std::string& answer : question->answers) data["answers"].append(answer);
    // Counts from 0 into the array above, which is why the loop must keep the stored order.
    data["correct"] = question->correct;
    return success(data);
}

}  // namespace service
