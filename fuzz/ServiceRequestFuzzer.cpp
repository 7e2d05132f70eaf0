// One request to the web service, as its router answers it: query parsing, the checksum check,
// the four paths and the unsigned ones, on a database file of this process (no sockets).
//
// The leaderboard's paths go to its router, with the body that follows the target's line:
// tickets, players, submissions (whose tickets must be real and used once), the boards.
//
// Input: an optional "+" (sign the request: the harness puts the right checksum in, so the
// fuzzer reaches what lies behind the check; for a submission, a real ticket for the header's
// device, mode and skill), an optional method and a blank, then the target; then, after a line
// break, the body.
//   +GET /checkDailyBonus?uuid=a&...&checksum=
//   /updateRemoteToken?uuid=a&token=b&checksum=0123...
//   +POST /leaderboard/submit\n{"format":"ovivolley-replay",...}\nresult 5\n
#include <json/json.h>
#include <openssl/evp.h>

#include <cctype>
#include <memory>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "fuzz/FuzzSupport.h"
#include "service/Database.h"
#include "service/DeviceFields.h"
#include "service/LeaderboardRouter.h"
#include "service/PlayerName.h"
#include "service/ReplayHeader.h"
#include "service/RequestRouter.h"
#include "service/ServiceStore.h"
#include "service/Ticket.h"

namespace {

// Its own salt: the seeds' checksums are made with it, whatever the build's setting.
const char* const kSalt = "FuzzSalt0001";
constexpr std::time_t kNow = 1798150000;  // a fixed day: a second grant of it is always a fault
constexpr int kReward = 5;
constexpr size_t kMaxTargetBytes = 1024;  // small enough for the fuzzer's inputs to reach it
const char* const kTicketSecret = "fuzz-ticket-secret-0123456789abcdef";

// What the game signs, written out here on its own so that the router's table is checked too.
struct Signing {
    const char* path;
    std::vector<const char*> signedKeys;
    const char* checksumKey;
};
const Signing kSignings[] = {
    {"/checkDailyBonus",
     {"uuid", "platform", "appVer", "buildVer", "os", "deviceName", "jailBroken"},
     "checksum"},
    {"/updateRemoteToken", {"uuid", "token"}, "checksum"},
    {"/checkFoInstallApps", {"uuid", "platform"}, "checksum"},
    {"/getNewQuestion", {"level"}, "checkSum"},
};

const Signing* signingOf(const std::string& path) {
    for (const Signing& signing : kSignings) {
        if (path == signing.path) return &signing;
    }
    return nullptr;
}

std::string md5Hex(const std::string& text) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    EVP_Digest(text.data(), text.size(), digest, &length, EVP_md5(), nullptr);
    static constexpr char kHex[] = "0123456789abcdef";
    std::string hex;
    for (unsigned int i = 0; i < length; ++i) {
        hex += kHex[digest[i] >> 4];
        hex += kHex[digest[i] & 15];
    }
    return hex;
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
}

// A second, plain reading of a query: the first value of each key, percent-decoded; nullopt for
// a pair this reading cannot decode (the router must refuse those anyway).
std::optional<std::vector<std::pair<std::string, std::string>>> decodePairs(const std::string& query) {
    std::vector<std::pair<std::string, std::string>> pairs;
    std::stringstream stream(query);
    std::string pair;
    while (std::getline(stream, pair, '&')) {
        const size_t equals = pair.find('=');
        if (equals == std::string::npos) return std::nullopt;
        std::string parts[2] = {pair.substr(0, equals), pair.substr(equals + 1)};
        for (std::string& part : parts) {
            std::string decoded;
            for (size_t i = 0; i < part.size(); ++i) {
                if (part[i] != '%') {
                    decoded += part[i];
                    continue;
                }
                if (i + 2 >= part.size()) return std::nullopt;
                const int high = hexDigit(part[i + 1]), low = hexDigit(part[i + 2]);
                if (high < 0 || low < 0) return std::nullopt;
                decoded += static_cast<char>(high * 16 + low);
                i += 2;
            }
            part = decoded;
        }
        pairs.emplace_back(parts[0], parts[1]);
    }
    return pairs;
}

const std::string* firstValue(const std::vector<std::pair<std::string, std::string>>& pairs,
                              const std::string& key) {
    for (const auto& [name, value] : pairs) {
        if (name == key) return &value;
    }
    return nullptr;
}

struct Target {
    std::string path, query;
};

Target split(const std::string& target) {
    const size_t mark = target.find('?');
    if (mark == std::string::npos) return {target, ""};
    return {target.substr(0, mark), target.substr(mark + 1)};
}

// The text the checksum covers, when the target names a path and every signed key.
std::optional<std::string> signedText(const Signing& signing,
                                      const std::vector<std::pair<std::string, std::string>>& pairs) {
    std::string text;
    for (const char* key : signing.signedKeys) {
        const std::string* value = firstValue(pairs, key);
        if (!value) return std::nullopt;
        text += *value;
    }
    return text;
}

// Whether the target carries the right checksum (either letter case) for its path.
bool carriesRightChecksum(const std::string& target) {
    const Target parts = split(target);
    const Signing* signing = signingOf(parts.path);
    const auto pairs = decodePairs(parts.query);
    if (!signing || !pairs) return false;
    const auto text = signedText(*signing, *pairs);
    const std::string* received = firstValue(*pairs, signing->checksumKey);
    if (!text || !received) return false;
    std::string lower = *received;
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lower == md5Hex(kSalt + *text);
}

// The target with its checksum pairs replaced by the right one; unchanged when it cannot be signed.
std::string signTarget(const std::string& target) {
    const Target parts = split(target);
    const Signing* signing = signingOf(parts.path);
    const auto pairs = decodePairs(parts.query);
    if (!signing || !pairs) return target;
    const auto text = signedText(*signing, *pairs);
    if (!text) return target;
    std::string kept;
    std::stringstream stream(parts.query);
    std::string pair;
    const std::string checksumPrefix = std::string(signing->checksumKey) + "=";
    while (std::getline(stream, pair, '&')) {
        if (pair.rfind(checksumPrefix, 0) == 0) continue;
        kept += pair + "&";
    }
    return parts.path + "?" + kept + checksumPrefix + md5Hex(kSalt + *text);
}

bool isUtf8(const std::string& text) {
    size_t i = 0;
    while (i < text.size()) {
        const auto c = static_cast<unsigned char>(text[i]);
        const size_t length = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
        if (length == 0 || i + length > text.size()) return false;
        for (size_t k = 1; k < length; ++k) {
            if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return false;
        }
        i += length;
    }
    return true;
}

Json::Value parseJson(const std::string& text, bool& parsed) {
    Json::Value root;
    Json::CharReaderBuilder builder;
    builder["strictRoot"] = true;
    builder["failIfExtra"] = true;
    std::string errors;
    std::istringstream stream(text);
    try {
        parsed = Json::parseFromStream(builder, stream, &root, &errors);
    } catch (const Json::Exception&) {  // deeper than the reader's limit: no JSON this harness reads
        parsed = false;
    }
    return root;
}

// What every answer promises: an envelope the game reads, its status and HTTP code agreeing.
// Gives the parsed envelope.
Json::Value requireWellFormed(const service::Reply& reply) {
    const std::string text = service::envelopeText(reply);
    fuzz::require(isUtf8(text));
    fuzz::require(isUtf8(reply.reason));  // it goes into the JSON log line
    bool parsed = false;
    const Json::Value envelope = parseJson(text, parsed);
    fuzz::require(parsed && envelope.isObject() && envelope.size() == 3);
    fuzz::require(envelope["status"].isInt() && envelope["message"].isString() && envelope.isMember("data"));
    const int status = envelope["status"].asInt();
    fuzz::require(status >= 0 && status <= 2);
    if (status == 0) {
        fuzz::require(reply.httpStatus == 200 && envelope["data"].isObject() && envelope["message"] == "");
    } else {
        fuzz::require(envelope["data"] == "" && !envelope["message"].asString().empty());
        fuzz::require(reply.httpStatus == 200 || reply.httpStatus == 400 || reply.httpStatus == 404 ||
                      reply.httpStatus == 405);  // a healthy database never fails a request
    }
    return envelope;
}

struct Fixture {
    std::string databasePath;
    std::unique_ptr<service::ServiceStore> store;
    std::unique_ptr<service::RequestRouter> router;
    std::unique_ptr<service::LeaderboardRouter> leaderboard;
    std::unique_ptr<service::Database> observer;  // a second connection, to see what changed

    void open() {
        databasePath = (fuzz::scratchDirectory("service") / "service.db").string();
        std::string error;
        store = service::ServiceStore::open(databasePath, error);
        fuzz::require(store != nullptr);
        service::ServiceSettings settings;
        settings.checksumSalt = kSalt;
        settings.dailyReward = kReward;
        // Limits small enough for the fuzzer's inputs to reach them.
        settings.maxTargetBytes = kMaxTargetBytes;
        settings.maxValueBytes = 256;
        router = std::make_unique<service::RequestRouter>(settings, *store, [] { return kNow; });
        service::LeaderboardSettings boards;
        boards.ticketSecret = kTicketSecret;
        boards.maxFrames = 100000;
        leaderboard = std::make_unique<service::LeaderboardRouter>(boards, *store, [] { return kNow; });
        observer = service::Database::open(databasePath, error);
        fuzz::require(observer != nullptr);
    }
    // Changes committed by the store's connection since the observer last looked.
    int64_t dataVersion() {
        const auto rows = observer->query("PRAGMA data_version");
        fuzz::require(rows && rows->size() == 1);
        return std::get<int64_t>(rows->front().front());
    }
    int64_t count(const std::string& sql, const std::vector<service::Database::Value>& values) {
        const auto rows = observer->query(sql, values);
        fuzz::require(rows && rows->size() == 1);
        return std::get<int64_t>(rows->front().front());
    }
    // Each input starts from no devices: a grant is then always the device's first of the day.
    void forget() {
        fuzz::require(observer->runScript(
            "DELETE FROM devices; DELETE FROM daily_bonus_grants; "
            "DELETE FROM push_tokens; DELETE FROM tickets; DELETE FROM players;"
            "DELETE FROM submissions; DELETE FROM board_entries; DELETE FROM board_counts;"));
    }
};

Fixture& fixture() {
    static Fixture instance;
    return instance;
}

struct Request {
    bool sign = false;
    std::string method = "GET";
    std::string target;
    std::string body;
};

Request readRequest(const std::string& text) {
    Request request;
    size_t at = 0;
    if (!text.empty() && text[0] == '+') {
        request.sign = true;
        at = 1;
    }
    const size_t blank = text.find(' ', at);
    if (blank != std::string::npos && text[at] != '/') {
        request.method = text.substr(at, blank - at);
        at = blank + 1;
    }
    const size_t lineEnd = text.find('\n', at);
    request.target = text.substr(at, lineEnd == std::string::npos ? std::string::npos : lineEnd - at);
    if (lineEnd != std::string::npos) request.body = text.substr(lineEnd + 1);
    return request;
}

// The reasons a submission may be refused with; anything else is a fault.
const std::set<std::string> kReasons = {
    "malformed",  "oversized",      "too many frames", "unknown rules version", "unranked game",
    "bad ticket", "foreign ticket", "expired ticket",  "reused ticket",         "replaced ticket"};

int64_t openTickets(Fixture& f) {
    return f.count("SELECT count(*) FROM tickets WHERE state = 'open'", {});
}

// A real ticket for the header's device, mode and skill put into the body, with its seed.
std::string withRealTicket(Fixture& f, const std::string& body) {
    const size_t end = body.find('\n');
    bool parsed = false;
    Json::Value header = parseJson(body.substr(0, end), parsed);
    if (!parsed || !header.isObject() || !header["device"].isString() || !header["mode"].isInt() ||
        !header["skill"].isInt() || !service::isDeviceId(header["device"].asString()))
        return body;
    service::HttpRequest ask;
    ask.method = "POST";
    ask.target = "/leaderboard/ticket?device=" + header["device"].asString() +
                 "&mode=" + std::to_string(header["mode"].asInt()) +
                 "&skill=" + std::to_string(header["skill"].asInt());
    const service::LeaderboardAnswer answer = f.leaderboard->handle(ask);
    if (answer.reply.status != service::ApiStatus::API_OK) return body;
    header["ticket"] = answer.reply.data["ticket"];
    header["seed"] = answer.reply.data["seed"];
    Json::StreamWriterBuilder writer;
    writer["indentation"] = "";
    return Json::writeString(writer, header) + (end == std::string::npos ? "" : body.substr(end));
}

// What the leaderboard's answers promise: the envelope, statuses it may have, and for each path
// what may have changed.
void checkLeaderboard(Fixture& f, Request& request) {
    const std::string path = split(request.target).path;
    const bool submitting = path == service::LeaderboardRouter::kSubmitPath;
    if (request.sign && submitting) request.body = withRealTicket(f, request.body);
    service::HttpRequest http;
    http.method = request.method;
    http.target = request.target;
    http.body = request.body;
    http.bodyBytes = request.body.size();
    const int64_t before = f.dataVersion();
    const int64_t openBefore = openTickets(f);
    const service::LeaderboardAnswer answer = f.leaderboard->handle(http);
    const bool changed = f.dataVersion() != before;
    fuzz::require(isUtf8(answer.reply.reason));
    if (!answer.contentType.empty()) {
        fuzz::require(answer.reply.httpStatus == 200 && request.method != "POST" && !changed);
        return;
    }
    const std::string text = service::envelopeText(answer.reply);
    fuzz::require(isUtf8(text));
    bool parsed = false;
    const Json::Value envelope = parseJson(text, parsed);
    fuzz::require(parsed && envelope.isObject() && envelope.size() == 3);
    const int status = envelope["status"].asInt();
    const int http_ = answer.reply.httpStatus;
    fuzz::require(status == 0 ? http_ == 200
                              : (http_ == 200 || http_ == 400 || http_ == 401 || http_ == 404 ||
                                 http_ == 405 || http_ == 409 || http_ == 429));
    const bool ok = status == 0;
    if (request.method != "POST") fuzz::require(!changed);
    if (!ok) fuzz::require(!changed || submitting);
    if (ok && path == "/leaderboard/ticket") {
        const auto ticket = service::readTicket(kTicketSecret, envelope["data"]["ticket"].asString());
        fuzz::require(ticket && service::isDeviceId(ticket->deviceId) &&
                      ticket->seed == envelope["data"]["seed"].asInt64());
        fuzz::require(
            f.count("SELECT count(*) FROM tickets WHERE id = ?1 AND state = 'open'", {ticket->id}) == 1);
    }
    if (ok && path == "/players") {
        const std::string name = envelope["data"]["name"].asString();
        fuzz::require(service::playerName(name) == name);
        fuzz::require(f.count("SELECT count(*) FROM players WHERE name = ?1", {name}) == 1);
    }
    if (submitting && request.method == "POST") {
        fuzz::require(ok);
        const Json::Value& data = envelope["data"];
        const std::string state = data["state"].asString(), reason = data["reason"].asString();
        fuzz::require((state == "queued" && reason.empty()) ||
                      (state == "rejected" && kReasons.count(reason)));
        if (state == "queued") {
            // Only a real ticket of this header's device, mode, skill and seed, used up now.
            const service::ReplayHeaderRead read = service::readReplayHeader(request.body, 100000);
            fuzz::require(read.header.has_value());
            const auto ticket = service::readTicket(kTicketSecret, read.header->ticket);
            fuzz::require(ticket && ticket->deviceId == read.header->device &&
                          ticket->mode == read.header->mode && ticket->skill == read.header->skill &&
                          ticket->seed == read.header->seed);
            fuzz::require(openTickets(f) == openBefore - 1);
            // Sent again (its answer lost): the same job, nothing used twice.
            const service::LeaderboardAnswer again = f.leaderboard->handle(http);
            fuzz::require(again.reply.data["id"] == data["id"] && again.reply.data["state"] == "queued");
        } else {
            fuzz::require(openTickets(f) == openBefore);
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::silenceLogs();
    fixture().open();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Fixture& f = fixture();
    Request request = readRequest(fuzz::textOf(data, size));
    if (service::LeaderboardRouter::knowsPath(request.target)) {
        checkLeaderboard(f, request);
        f.forget();
        return 0;
    }
    if (request.sign) request.target = signTarget(request.target);
    const bool rightChecksum = carriesRightChecksum(request.target);

    const int64_t before = f.dataVersion();
    const service::Reply reply = f.router->handle(request.method, request.target, 0);
    const Json::Value envelope = requireWellFormed(reply);
    const bool changed = f.dataVersion() != before;
    const std::string path = split(request.target).path;

    const bool unsignedPath = service::RequestRouter::isUnsignedPath(path);
    fuzz::require(!unsignedPath || !signingOf(path));

    // Path of the log: one the router knows, or nothing of the caller's.
    const std::string logged = service::RequestRouter::loggablePath(request.target);
    fuzz::require(logged == "-" || (logged == path && (signingOf(logged) || unsignedPath)));

    // Without the right checksum nothing is recorded and nothing granted, on every path; only an
    // unsigned path (the health check) answers such a request with success.
    const bool ok = envelope["status"].asInt() == 0;
    if (!rightChecksum) {
        fuzz::require(!changed);
        fuzz::require(!ok || unsignedPath);
    }
    if (unsignedPath) fuzz::require(!changed);
    if (changed) fuzz::require(ok && request.method == "GET");
    if (ok && path == "/checkDailyBonus") {
        const int reward = envelope["data"]["reward"].asInt();
        fuzz::require(reward == kReward);  // every input starts from a device never seen
        const auto pairs = decodePairs(split(request.target).query);
        fuzz::require(pairs.has_value());
        const std::string* uuid = firstValue(*pairs, "uuid");
        fuzz::require(uuid != nullptr);
        const std::string& device = *uuid;
        // Only ids and platforms of the hosts' forms: moved across a field's end, they mint none.
        const std::string* platform = firstValue(*pairs, "platform");
        fuzz::require(service::isDeviceId(device) && platform && service::isKnownPlatform(*platform));
        fuzz::require(f.count("SELECT count(*) FROM daily_bonus_grants WHERE device_id = ?1", {device}) == 1);
        fuzz::require(f.count("SELECT count(*) FROM devices WHERE device_id = ?1", {device}) == 1);
        // The same request again, the same day: never a second grant, and the reward repeated
        // only for a claim id (the retry of a claim whose answer was lost), never without one.
        const std::string* claim = firstValue(*pairs, "claim");
        const bool claimed = claim && !claim->empty();
        fuzz::require(!claimed || service::ServiceStore::isClaimId(*claim));
        const service::Reply again = f.router->handle(request.method, request.target, 0);
        const Json::Value second = requireWellFormed(again);
        fuzz::require(second["status"].asInt() == 0 &&
                      second["data"]["reward"].asInt() == (claimed ? kReward : 0));
        const std::string otherClaim = "&claim=another-claim-0";
        if (!claim && request.target.size() + otherClaim.size() <= kMaxTargetBytes) {
            // Another claim of the same device, the same day.
            const service::Reply other = f.router->handle(request.method, request.target + otherClaim, 0);
            const Json::Value third = requireWellFormed(other);
            fuzz::require(third["status"].asInt() == 0 && third["data"]["reward"].asInt() == 0);
        }
        fuzz::require(f.count("SELECT count(*) FROM daily_bonus_grants WHERE device_id = ?1", {device}) == 1);
    }
    if (ok && path == "/updateRemoteToken") {
        const auto pairs = decodePairs(split(request.target).query);
        fuzz::require(pairs.has_value());
        const std::string *uuid = firstValue(*pairs, "uuid"), *token = firstValue(*pairs, "token");
        fuzz::require(uuid != nullptr && token != nullptr && service::isDeviceId(*uuid));
        fuzz::require(f.count("SELECT count(*) FROM push_tokens WHERE device_id = ?1 AND token = ?2",
                              {*uuid, *token}) == 1);
    }
    if (changed) f.forget();
    return 0;
}
