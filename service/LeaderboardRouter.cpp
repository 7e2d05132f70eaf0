/*
 * Answers the leaderboard's HTTP requests by checking their fields, calling Leaderboard and
 * turning the result into a reply. handle() picks a handler by path and method; most answer in
 * JSON, while the HTML page and the replays carry their own content type and body. A game's path
 * runs through several calls: ticket() stores and signs a ticket, submit() checks a replay's
 * header against it and queues the job, and submission() reports how that job stands. In the
 * handlers an empty optional from Leaderboard means a database error and goes to storeFailure(),
 * while "not found" and "not allowed" come back as ordinary values.
 */
#include "service/LeaderboardRouter.h"

#include <cerrno>
#include <cstdlib>

#include "service/DeviceFields.h"
#include "service/InflateBody.h"
#include "service/LeaderboardPage.h"
#include "service/PlayerName.h"
#include "service/QueryString.h"
#include "service/ShownText.h"
#include "service/Ticket.h"

namespace service {
namespace {

const char* const kTicketPath = "/leaderboard/ticket";
const char* const kPlayersPath = "/players";
const char* const kBoardPath = "/leaderboard";
const char* const kSubmissionsPrefix = "/leaderboard/submissions/";
const char* const kReplaysPrefix = "/replays/";
const char* const kPagePath = "/leaderboard.html";
// The limit handed to parseQuery for query strings and form bodies alike.
constexpr size_t kMaxFieldBytes = 1024;

// Cuts at the first '?', so a later one stays in the query: "/leaderboard?board=1" gives
// "/leaderboard" and "board=1". Without a '?' the query is empty.
std::pair<std::string, std::string> splitTarget(const std::string& target) {
    const size_t mark = target.find('?');
    if (mark == std::string::npos) return {target, ""};
    return {target.substr(0, mark), target.substr(mark + 1)};
}

// With position 0, rfind can match only at the start and does not search the rest of the text.
bool startsWith(const std::string& text, const char* prefix) {
    return text.rfind(prefix, 0) == 0;
}

// `why` is used twice, inside the message and alone as the reason, so callers pass a fragment
// without a full stop.
Reply badRequest(const std::string& why) {
    return refusal(400, ApiStatus::API_REFUSED, "Bad request: " + why + ".", why);
}

// REFUSED means the request held a value the database rejects, hence a 400; other faults are the
// service's own and give 503. The database's detail goes into the reason, apart from the message.
// `what` finishes the phrase "database failure on ...".
Reply storeFailure(const StoreFailure& failure, const std::string& what) {
    if (failure.fault == StoreFault::REFUSED) return badRequest("a value the database cannot hold");
    if (failure.fault == StoreFault::BUSY)
        return refusal(503, ApiStatus::API_NOTICE, "The service is busy, please try again in a moment.",
                       "database busy on " + what + ": " + failure.detail);
    return refusal(503, ApiStatus::API_NOTICE,
                   "The service could not complete the request, please try again later.",
                   "database failure on " + what + ": " + failure.detail);
}

// Takes plain digits within min and max, else nullopt. The digit check matters because strtoll
// itself would accept leading blanks and a sign. Nineteen digits is the length of INT64_MAX; a
// 19-digit number above it passes the length check and is caught by ERANGE. Leading zeros are
// allowed, so "007" is 7.
std::optional<int64_t> wholeNumber(const std::string& text, int64_t min, int64_t max) {
    if (text.empty() || text.size() > 19) return std::nullopt;
    for (char c : text)
        if (c < '0' || c > '9') return std::nullopt;
    // strtoll sets errno on overflow but does not clear it on success, so an old ERANGE would
    // refuse a good number.
    errno = 0;
    char* end = nullptr;
    const long long value = std::strtoll(text.c_str(), &end, 10);
    if (errno == ERANGE || *end != '\0' || value < min || value > max) return std::nullopt;
    return value;
}

// The fields of a form: the body's (application/x-www-form-urlencoded) and the query's, which may
// not both give one key.
QueryParse formOf(const HttpRequest& request) {
    QueryParse query = parseQuery(splitTarget(request.target).second, kMaxFieldBytes);
    if (!query.query) return query;
    QueryParse body = parseQuery(request.body, kMaxFieldBytes);
    if (!body.query) return body;
    for (auto& [key, value] : body.query->values) {
        // emplace leaves an existing key alone and reports false, so a key in both the URL and the
        // body is an error and neither value silently wins.
        if (!query.query->values.emplace(key, value).second)
            return {std::nullopt, "the key '" + key + "' is given twice"};
    }
    return query;
}

// The scheme is matched exactly, case included: "Bearer abc" gives "abc". Another scheme, or
// "Bearer " with nothing after it, gives "", which the callers take as no token.
std::string bearerOf(const HttpRequest& request) {
    const std::string header = request.header("Authorization");
    const std::string scheme = "Bearer ";
    if (header.size() <= scheme.size() || header.compare(0, scheme.size(), scheme) != 0) return {};
    return header.substr(scheme.size());
}

// No token stays "" instead of becoming the hash of an empty string, because registerPlayer
// expects "" for none.
std::string tokenHash(const std::string& token) {
    return token.empty() ? std::string() : sha256Hex(token);
}

Json::Value statusData(const SubmissionStatus& status) {
    Json::Value data(Json::objectValue);
    data["id"] = static_cast<Json::Int64>(status.id);
    data["state"] = status.state;
    data["reason"] = status.reason;
    data["board"] = status.board;
    data["score"] = static_cast<Json::Int64>(status.score);
    // The key is left out, not null, when there is no rank.
    if (status.rank) data["rank"] = static_cast<Json::Int64>(*status.rank);
    return data;
}

Reply wrongMethod(const std::string& method, const char* allowed) {
    return refusal(405, ApiStatus::API_REFUSED, std::string("Only ") + allowed + " is accepted.",
                   "method " + shownText(method, 16));
}

}  // namespace

// The board keeps a reference to the store, so the store must outlive the router. Handlers take
// the time from the clock given here.
LeaderboardRouter::LeaderboardRouter(LeaderboardSettings settings, ServiceStore& store, Clock clock)
    : _settings(std::move(settings)), _board(store), _clock(std::move(clock)) {}

// Must list the same paths as handle(). The two prefixes match whatever follows them, so a path
// with a bad id is known here and is answered as not found by its handler.
bool LeaderboardRouter::knowsPath(const std::string& target) {
    const std::string path = splitTarget(target).first;
    return path == kTicketPath || path == kPlayersPath || path == kBoardPath || path == kSubmitPath ||
           path == kPagePath || startsWith(path, kSubmissionsPrefix) || startsWith(path, kReplaysPrefix);
}

// Drops the query, which may hold a device id, and turns unknown paths into "-", so that arbitrary
// request text is not logged.
std::string LeaderboardRouter::loggablePath(const std::string& target) {
    const std::string path = splitTarget(target).first;
    return knowsPath(path) ? shownText(path, 64) : "-";
}

// The POST paths here must stay the same three as in handle(); other targets, unknown ones
// included, are reported as GET and HEAD.
std::string LeaderboardRouter::allowedMethods(const std::string& target) {
    const std::string path = splitTarget(target).first;
    return path == kTicketPath || path == kPlayersPath || path == kSubmitPath ? "POST" : "GET, HEAD";
}

// The three POST paths come first, since the GET test after them refuses other methods for
// whatever path is left, unknown ones included. HEAD is treated as GET, body included. The two
// strings after the reply are a content type and a body, both "" for JSON answers.
LeaderboardAnswer LeaderboardRouter::handle(const HttpRequest& request) {
    const auto [path, queryText] = splitTarget(request.target);
    const bool isPost = request.method == "POST";
    const bool isGet = request.method == "GET" || request.method == "HEAD";
    if (path == kTicketPath) return {isPost ? ticket(request) : wrongMethod(request.method, "POST"), "", ""};
    if (path == kPlayersPath)
        return {isPost ? players(request) : wrongMethod(request.method, "POST"), "", ""};
    if (path == kSubmitPath) return {isPost ? submit(request) : wrongMethod(request.method, "POST"), "", ""};
    if (!isGet) return {wrongMethod(request.method, "GET"), "", ""};
    if (path == kBoardPath) return {board(queryText), "", ""};
    if (path == kPagePath) return page();
    if (startsWith(path, kSubmissionsPrefix))
        return {submission(path.substr(std::string(kSubmissionsPrefix).size())), "", ""};
    if (startsWith(path, kReplaysPrefix)) return replay(path.substr(std::string(kReplaysPrefix).size()));
    return {unknownPath("unknown path"), "", ""};
}

// The order matters: fields are checked before the database is touched, and the ticket is signed
// only once it has been stored.
Reply LeaderboardRouter::ticket(const HttpRequest& request) {
    const QueryParse form = formOf(request);
    if (!form.query) return badRequest(form.error);
    // find() returns a pointer, null for a missing key; this loop is what allows the plain
    // dereferences below.
    for (const char* key : {"device", "mode", "skill"})
        if (!form.query->find(key)) return badRequest(std::string("the key '") + key + "' is missing");
    const std::string& device = *form.query->find("device");
    if (std::string fault = deviceFieldsFault(device); !fault.empty()) return badRequest(fault);
    const auto mode = wholeNumber(*form.query->find("mode"), 0, 1);
    const auto skill = wholeNumber(*form.query->find("skill"), 1, 3);
    if (!mode) return badRequest("'mode' is neither 0 nor 1");
    if (!skill) return badRequest("'skill' is not 1, 2 or 3");
    StoreFailure failure;
    TicketRecord record;
    const std::string bearer = bearerOf(request);
    // A token that does not match the device is not refused: playerOf gives "" and the ticket is
    // issued without a player's name.
    if (!bearer.empty()) {
        const auto player = _board.playerOf(device, tokenHash(bearer), failure);
        if (!player) return storeFailure(failure, "the ticket's player");
        record.player = *player;
    }
    record.id = newTicketId();
    record.seed = newSeed();
    // An empty id or a negative seed is how the two generators report failure.
    if (record.id.empty() || record.seed < 0)
        return refusal(503, ApiStatus::API_NOTICE, "The service could not make a ticket, please try again.",
                       "no randomness");
    record.deviceId = device;
    record.mode = static_cast<int>(*mode);
    record.skill = static_cast<int>(*skill);
    // The clock is read once, so the ticket's life is exactly ticketLifeSeconds.
    record.issuedAt = _clock();
    record.expiresAt = record.issuedAt + _settings.ticketLifeSeconds;
    const auto issued = _board.issueTicket(record, _settings.ticketsPerMinute, failure);
    if (!issued) return storeFailure(failure, "the ticket");
    // False without a failure means the device reached ticketsPerMinute, so this is a 429 and not
    // a database error.
    if (!*issued)
        return refusal(429, ApiStatus::API_NOTICE, "Too many tickets: please try again in a minute.",
                       "ticket rate limit");
    Json::Value data(Json::objectValue);
    // checkedClaim() reads this text back with the same secret and compares its fields with the
    // replay's header.
    data["ticket"] = signTicket(_settings.ticketSecret, record);
    data["seed"] = static_cast<Json::Int64>(record.seed);
    data["expires"] = static_cast<Json::Int64>(record.expiresAt);
    return success(data);
}

Reply LeaderboardRouter::players(const HttpRequest& request) {
    const QueryParse form = formOf(request);
    if (!form.query) return badRequest(form.error);
    for (const char* key : {"device", "name"})
        if (!form.query->find(key)) return badRequest(std::string("the key '") + key + "' is missing");
    const std::string& device = *form.query->find("device");
    if (std::string fault = deviceFieldsFault(device); !fault.empty()) return badRequest(fault);
    const std::optional<std::string> name = playerName(*form.query->find("name"));
    if (!name)
        return refusal(400, ApiStatus::API_NOTICE,
                       "A name has 3 to 16 letters, digits, spaces, '_', '-' or '.'.", "bad player name");
    const std::string bearer = bearerOf(request);
    // Made before it is known to be needed, since registerPlayer takes its hash in the same call
    // that decides whether the player is new. For the other outcomes it is dropped.
    const std::string newToken = newTicketId() + newTicketId();
    if (newToken.empty())
        return refusal(503, ApiStatus::API_NOTICE, "The service could not make a token, please try again.",
                       "no randomness");
    StoreFailure failure;
    // Leaderboard gets hashes, never the tokens themselves.
    const auto outcome =
        _board.registerPlayer(device, *name, tokenHash(bearer), tokenHash(newToken), _clock(), failure);
    if (!outcome) return storeFailure(failure, "the player");
    switch (*outcome) {
        case PlayerOutcome::TAKEN:
            return refusal(409, ApiStatus::API_NOTICE, "That name is taken.", "name taken");
        case PlayerOutcome::UNAUTHORIZED:
            return refusal(401, ApiStatus::API_REFUSED, "This device's player renames only with its token.",
                           "rename without the player's token");
        case PlayerOutcome::CREATED:
        case PlayerOutcome::RENAMED:
            break;
    }
    Json::Value data(Json::objectValue);
    data["name"] = *name;
    // A new player receives the token here in plain form; as the store was given just its hash, a
    // device that loses it cannot ask for it again. A rename returns the token the request showed.
    data["token"] = *outcome == PlayerOutcome::CREATED ? newToken : bearer;
    return success(data);
}

// Everything about a claim the service can check without replaying it: "" when it holds, with
// `ticketId` set; else the reason it is refused.
std::string LeaderboardRouter::checkedClaim(const ReplayHeader& header, int64_t now, std::string& ticketId) {
    if (!_settings.rulesVersions.count(header.rules)) return "unknown rules version";
    if (header.ticket.empty()) return "unranked game";
    const std::optional<TicketRecord> ticket = readTicket(_settings.ticketSecret, header.ticket);
    if (!ticket) return "bad ticket";
    if (ticket->deviceId != header.device) return "foreign ticket";
    // The replay must be of the very game the ticket was issued for, so mode, skill and seed all
    // have to match.
    if (ticket->mode != header.mode || ticket->skill != header.skill || ticket->seed != header.seed)
        return "bad ticket";
    const int64_t age = now - ticket->issuedAt;
    // Whole seconds of play, rounded down: at 60 frames per second, 7250 frames count as 120.
    const int64_t played = header.frames / _settings.framesPerSecond;
    // A game cannot last longer than its ticket has existed, give or take the slack. With a slack
    // of 5 and a ticket 100 seconds old, 105 seconds of play pass and 106 do not.
    if (played > age + _settings.clockSlackSeconds) return "too many frames";
    // Play time is taken off the age, so a long game does not expire its own ticket; what counts
    // is the waiting before and after it. With a life of 600 and a grace of 60, an age of 1000
    // with 400 played leaves 600 and passes. The current settings apply, not the ticket's
    // expiresAt.
    if (age - played > _settings.ticketLifeSeconds + _settings.submitGraceSeconds) return "expired ticket";
    // Set last, so a refused claim leaves the id empty and uses up no ticket.
    ticketId = ticket->id;
    return {};
}

// A replay that fails a check is still passed to Leaderboard, with a reason, and recorded as
// refused. The checks run in order and stop at the first reason found. An unsupported encoding is
// the exception: it returns before anything is stored.
Reply LeaderboardRouter::submit(const HttpRequest& request) {
    NewSubmission submission;
    submission.now = _clock();
    std::string replay = request.body;
    const std::string encoding = request.header("Content-Encoding");
    if (encoding == "gzip") {
        // The cap applies to the unpacked size, so a small body cannot grow past kMaxReplayBytes.
        Inflated inflated = inflateGzip(request.body, kMaxReplayBytes);
        if (inflated.bytes) {
            replay = std::move(*inflated.bytes);
        } else {
            submission.reason = inflated.overCap ? "oversized" : "malformed";
            // `replay` still holds the compressed body here; clearing it keeps those bytes from
            // being hashed and stored as a replay.
            replay.clear();
        }
    } else if (!encoding.empty() && encoding != "identity") {
        return refusal(415, ApiStatus::API_REFUSED, "Only gzip is accepted as a Content-Encoding.",
                       "content encoding " + shownText(encoding, 32));
    }
    // This is where plain bodies meet the limit; unpacked ones had it as their cap.
    if (submission.reason.empty() && replay.size() > kMaxReplayBytes) submission.reason = "oversized";
    if (submission.reason.empty()) {
        // Reads the header alone; replaying the game is left to the verifier that takes the job.
        const ReplayHeaderRead read = readReplayHeader(replay, _settings.maxFrames);
        if (!read.header) {
            submission.reason = read.reason;
        } else {
            const ReplayHeader& header = *read.header;
            // Copied before the claim is checked, so a refused submission still records its
            // device, board and claimed score.
            submission.deviceId = header.device;
            submission.board = header.mode;
            submission.skill = header.skill;
            submission.claimed = header.claimed;
            submission.frames = header.frames;
            submission.reason = checkedClaim(header, submission.now, submission.ticketId);
        }
    }
    // Hashes the unpacked bytes, so one file sent plain and then gzipped counts as the same file.
    // It must come before the move below, which takes the contents of `replay`.
    submission.bodyHash = sha256Hex(replay);
    submission.body = std::move(replay);
    StoreFailure failure;
    const auto status = _board.submit(submission, failure);
    if (!status) return storeFailure(failure, "the submission");
    Json::Value data(Json::objectValue);
    data["id"] = static_cast<Json::Int64>(status->id);
    data["state"] = status->state;
    data["reason"] = status->reason;
    Reply reply = success(data);
    // A refused game is still a successful request: the client gets the job's id, state and
    // reason, and the reply's own reason notes the refusal.
    if (status->state == "rejected") reply.reason = "submission refused: " + status->reason;
    return reply;
}

Reply LeaderboardRouter::submission(const std::string& id) {
    const auto number = wholeNumber(id, 1, INT64_MAX);
    // A malformed id is answered like an id that does not exist, not as a bad request.
    if (!number) return unknownPath("no such submission");
    StoreFailure failure;
    const auto status = _board.status(*number, failure);
    if (!status) return storeFailure(failure, "the submission");
    // Id 0 marks "no such job"; it cannot clash with a requested id, as those start at 1.
    if (status->id == 0) return unknownPath("no such submission");
    return success(statusData(*status));
}

Reply LeaderboardRouter::board(const std::string& queryText) {
    const QueryParse parsed = parseQuery(queryText, kMaxFieldBytes);
    if (!parsed.query) return badRequest(parsed.error);
    const Query& query = *parsed.query;
    const std::string* boardText = query.find("board");
    if (!boardText) return badRequest("the key 'board' is missing");
    const auto board = wholeNumber(*boardText, 0, 1);
    if (!board) return badRequest("'board' is neither 0 nor 1");
    const std::string* limitText = query.find("limit");
    const std::string* offsetText = query.find("offset");
    // A missing key takes the default, while a bad value gives nullopt and is refused below: no
    // limit means 10, but "0" or "101" is an error.
    const auto limit = limitText ? wholeNumber(*limitText, 1, 100) : std::optional<int64_t>(10);
    // The upper bound also keeps the offset within an int for the cast below.
    const auto offset = offsetText ? wholeNumber(*offsetText, 0, 100000000) : std::optional<int64_t>(0);
    if (!limit) return badRequest("'limit' is not a whole number from 1 to 100");
    if (!offset) return badRequest("'offset' is not a whole number from 0");
    const std::string* device = query.find("device");
    if (device) {
        if (std::string fault = deviceFieldsFault(*device); !fault.empty()) return badRequest(fault);
    }
    StoreFailure failure;
    const auto page =
        _board.page(static_cast<int>(*board), static_cast<int>(*limit), static_cast<int>(*offset), failure);
    if (!page) return storeFailure(failure, "the board");
    Json::Value data(Json::objectValue);
    data["board"] = page->board;
    data["total"] = static_cast<Json::Int64>(page->total);
    data["entries"] = Json::Value(Json::arrayValue);
    for (const BoardEntry& entry : page->entries) {
        Json::Value item(Json::objectValue);
        item["rank"] = static_cast<Json::Int64>(entry.rank);
        item["name"] = entry.name;
        item["score"] = static_cast<Json::Int64>(entry.score);
        item["skill"] = entry.skill;
        item["replay"] = static_cast<Json::Int64>(entry.replay);
        data["entries"].append(item);
    }
    // "player" has three forms: absent when no device was asked for, null when the device has no
    // entry, and an object when it has one. The standing is read separately from the page, so a
    // game accepted in between can make the two differ.
    if (device) {
        const auto standing = _board.standing(static_cast<int>(*board), *device, failure);
        if (!standing) return storeFailure(failure, "the player's rank");
        data["player"] = Json::Value(Json::nullValue);
        if (*standing) {
            data["player"] = Json::Value(Json::objectValue);
            data["player"]["rank"] = static_cast<Json::Int64>((*standing)->rank);
            data["player"]["best"] = static_cast<Json::Int64>((*standing)->best);
            data["player"]["name"] = (*standing)->name;
        }
    }
    return success(data);
}

LeaderboardAnswer LeaderboardRouter::replay(const std::string& id) {
    const auto number = wholeNumber(id, 1, INT64_MAX);
    if (!number) return {unknownPath("no such replay"), "", ""};
    StoreFailure failure;
    const auto body = _board.replay(*number, failure);
    if (!body) return {storeFailure(failure, "the replay"), "", ""};
    // An empty body is how Leaderboard says that the id has no accepted game.
    if (body->empty()) return {unknownPath("no such replay"), "", ""};
    return {success(Json::Value()), "text/plain; charset=utf-8", *body};
}

// Shows up to 100 entries of each board, Classic first. If either read fails the whole page fails,
// so half a page is never sent.
LeaderboardAnswer LeaderboardRouter::page() {
    StoreFailure failure;
    std::vector<BoardPage> boards;
    for (int board : {0, 1}) {
        auto page = _board.page(board, 100, 0, failure);
        if (!page) return {storeFailure(failure, "the board"), "", ""};
        boards.push_back(std::move(*page));
    }
    return {success(Json::Value()), "text/html; charset=utf-8",
            leaderboardPageHtml(boards, _settings.watchLinks)};
}

}  // namespace service
