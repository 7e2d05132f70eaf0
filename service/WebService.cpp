/*
 * Assembles the service from its configuration and answers HTTP requests through the leaderboard,
 * the API router or static files. Starting opens the store first, since the routers and the
 * verifier pool hold references to it, then starts the verifiers, and opens the listener last. The
 * server calls back into serve() for parsed requests and answerRefused() for those it turned away,
 * and both end in an answer and a log line. Stopping goes the other way: verifiers, waiting
 * database calls, then the server. A verify-only service has no server.
 */
#include "service/WebService.h"

#include <signal.h>

#include <chrono>

#include "service/ByteRanges.h"
#include "service/Certificate.h"
#include "service/Checksum.h"
#include "service/HttpServer.h"
#include "service/ServerTls.h"
#include "service/ShownText.h"
#include "service/TicketSecret.h"

namespace service {
namespace {

const char* const kJson = "application/json; charset=utf-8";
// A lock outlasting the database's wait, or a damaged file checked again each second.
const char* const kRetryAfterSeconds = "5";

// What a connection over a cap reads before its close: the busy envelope a locked database gets.
std::string busyAnswerText() {
    // Built once as finished HTTP text, since it is sent without passing through HttpAnswer.
    // Content-Length counts the bytes of this same body, so the two must stay together.
    const std::string body = envelopeText(
        refusal(503, ApiStatus::API_NOTICE, "The service is busy, please try again in a moment.", ""));
    return std::string("HTTP/1.1 503 Service Unavailable\r\nContent-Type: ") + kJson +
           "\r\nRetry-After: " + kRetryAfterSeconds + "\r\nContent-Length: " + std::to_string(body.size()) +
           "\r\nConnection: close\r\n\r\n" + body;
}

// The certificate (made on the first run) and its key, loaded for every TLS connection.
TlsContext makeTls(const ServiceConfig& config, AccessLog& log, std::string& certificateFile,
                   std::string& error) {
    certificateFile = certificateFileOf(config);
    const std::string keyFile = keyFileOf(config);
    bool made = false;
    // Runs before the load below because it may create the very files that are loaded. The null
    // context returned on failure is what makeServer tests for.
    if (!ensureSelfSignedCertificate(certificateFile, keyFile, made, error))
        return TlsContext(nullptr, SSL_CTX_free);
    if (made)
        log.write(LogLevel::INFO, "certificate_made", [&] {
            Json::Value fields;
            fields["certificate"] = certificateFile;
            return fields;
        }());
    TlsContext tls = loadServerTls(certificateFile, keyFile);
    if (!tls) error = "cannot load the certificate '" + certificateFile + "' with its key '" + keyFile + "'";
    return tls;
}

double millisecondsSince(std::chrono::steady_clock::time_point started) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
}

// The shared form for JSON replies. Callers add the Allow header themselves, because the permitted
// methods differ by route.
HttpAnswer envelopeAnswer(const Reply& reply) {
    HttpAnswer answer;
    answer.status = reply.httpStatus;
    answer.headers.emplace_back("Content-Type", kJson);
    if (reply.httpStatus == 503) answer.headers.emplace_back("Retry-After", kRetryAfterSeconds);
    answer.body = envelopeText(reply);
    return answer;
}

StaticRequest staticRequestOf(const HttpRequest& request) {
    StaticRequest asked;
    asked.method = request.method;
    asked.target = request.target;
    asked.acceptEncoding = request.header("Accept-Encoding");
    asked.ifNoneMatch = request.header("If-None-Match");
    asked.ifRange = request.header("If-Range");
    // Parsed once and kept in the request, so that the range chosen by the file lookup and the
    // span computed in serveFile come from the same list.
    asked.ranges = parseByteRanges(request.header("Range"));
    return asked;
}

// A requested file's path in the log: without its query, printable and short.
std::string loggableFilePath(const std::string& target) {
    // Without a "?" find gives npos, and substr then takes the whole target.
    return shownText(target.substr(0, target.find('?')), 64);
}

// How the engine's refusals read: a head over its caps is 431, a body over its cap 400 as
// before, and a method no HTTP engine knows 405.
Reply refusalReply(int engineStatus) {
    // Maps the engine's status to the one clients see. Only 431 and 405 keep their number; 413,
    // 408 and anything else become 400, and the logged reason tells them apart.
    switch (engineStatus) {
        case 431:
            return refusal(431, ApiStatus::API_REFUSED, "Bad request: the request is too large.",
                           "head over the caps");
        case 413:
            return refusal(400, ApiStatus::API_REFUSED, "Bad request: the request is too large.",
                           "body over the cap");
        case 405:
            return refusal(405, ApiStatus::API_REFUSED, "Only GET is accepted.", "unknown method");
        case 408:
            return refusal(400, ApiStatus::API_REFUSED, "Bad request: the request could not be read.",
                           "the body did not arrive in time");
        default:
            return refusal(400, ApiStatus::API_REFUSED, "Bad request: the request could not be read.",
                           "malformed request");
    }
}

}  // namespace

WebService::WebService(ServiceConfig config, AccessLog& log, Clock clock)
    : _config(std::move(config)), _log(log), _clock(std::move(clock)) {}

WebService::~WebService() {
    stop();
}

// Gives an address a client can open, for the log and for callers. "::" becomes "::1" and then
// "[::1]", since an IPv6 address needs brackets to set its colons apart from the port.
std::string WebService::baseUrl() const {
    std::string host = _config.bindAddress;
    // The wildcard address means every interface when listening but is no destination to connect
    // to, so loopback stands in for it.
    if (host == "0.0.0.0" || host.empty()) host = "127.0.0.1";
    if (host == "::") host = "::1";
    if (host.find(':') != std::string::npos) host = "[" + host + "]";
    return std::string(_config.plainHttp ? "http" : "https") + "://" + host + ":" + std::to_string(_port);
}

// Leaves `_server` set only when it is listening, which is what stop() relies on to tell whether
// there is anything to shut down.
bool WebService::makeServer(std::string& error) {
    TlsContext tls(nullptr, SSL_CTX_free);
    if (_config.plainHttp) {
        // Unencrypted traffic is kept on this machine: any other bind address fails the start
        // before a server is made.
        if (!isLoopbackAddress(_config.bindAddress)) {
            error = "plain HTTP is only served on a loopback address, not on '" + _config.bindAddress + "'";
            return false;
        }
    } else if (tls = makeTls(_config, _log, _certificateFile, error); !tls) {
        return false;
    }
    // Must be read before the context is moved into the server, after which `tls` is empty in both
    // cases. With TLS the busy text is left empty, as plain HTTP bytes would mean nothing to a
    // client awaiting a handshake.
    const bool plain = !tls;
    ConnectionLimits limits = _config.connections;
    // The upload path and its size cap are added to a copy of the configured limits, so the replay
    // limit is set here and not by the configuration.
    limits.uploadPaths.push_back(LeaderboardRouter::kSubmitPath);
    limits.maxUploadBytes = kMaxReplayBytes;
    // The handlers capture `this`, so the service must outlive the server. stop(), also called by
    // the destructor, ends it first.
    _server = std::make_unique<HttpServer>(
        limits, std::move(tls), plain ? busyAnswerText() : std::string(), _log,
        [this](const HttpRequest& request) { return serve(request); },
        [this](const RefusedRequest& request) { return answerRefused(request); });
    if (!_server->listen(_config.bindAddress, _config.port, error)) {
        _server.reset();
        return false;
    }
    // Taken from the server and not from the configuration: with a configured port of 0 the system
    // picks the number.
    _port = _server->port();
    return true;
}

// The order of steps follows what each one needs. On false, `error` tells why, and whatever was
// already opened stays until stop() or destruction.
bool WebService::start(std::string& error) {
    // Checked first, so a bad setting fails before the database is opened or any file is made.
    if (!isValidSalt(_config.settings.checksumSalt)) {
        error = "the checksum salt must be 12 letters or digits";
        return false;
    }
    // A client hanging up in the middle of a TLS answer raises SIGPIPE in the writing thread,
    // which would end the whole process (the game, when embedded); a failed write is all it is.
    signal(SIGPIPE, SIG_IGN);
    _store = ServiceStore::open(_config.databasePath, error, _config.storeOptions);
    if (!_store) return false;
    _router = std::make_unique<RequestRouter>(_config.settings, *_store, _clock);
    // Verifier threads may be running once this returns. If a later step fails, they are joined by
    // stop(), which the destructor calls.
    if (!startLeaderboard(error)) return false;
    // Leaves before the web root and the listener, so this mode opens no port and needs no
    // certificate.
    if (_config.verifyOnly) {
        Json::Value fields;
        fields["database"] = _store->shownName();
        fields["verifiers"] = _config.verifiers.workers;
        _log.write(LogLevel::INFO, "verifying", fields);
        return true;
    }
    if (!_config.webRoot.empty()) {
        // The service's own files are handed over along with the root, so the file server knows of
        // them from the start.
        _files = StaticFiles::open(_config.webRoot, error, ownFilesOf(_config));
        if (!_files) return false;
    }
    if (!makeServer(error)) return false;
    Json::Value fields;
    fields["url"] = baseUrl();
    fields["database"] = _store->shownName();
    fields["schema"] = ServiceStore::schemaVersion();
    if (_files) fields["webRoot"] = _files->root().string();
    _log.write(LogLevel::INFO, "listening", fields);
    return true;
}

// Prepares the ticket secret, the router and, if configured, the worker pool. It needs the store
// to be open already.
bool WebService::startLeaderboard(std::string& error) {
    const std::string secretFile = ticketSecretFileOf(_config);
    LeaderboardSettings settings = _config.leaderboard;
    // `true` lets the first run create the secret. Tickets signed under one secret cannot be read
    // under another, so replacing the file voids those already given out.
    settings.ticketSecret = loadTicketSecret(secretFile, true, error);
    if (settings.ticketSecret.empty()) return false;
    settings.watchLinks = !_config.webRoot.empty();
    _leaderboard = std::make_unique<LeaderboardRouter>(settings, *_store, _clock);
    // Without workers the pool pointer stays null, which stop() allows for, and the leaderboard
    // still answers requests.
    if (_config.verifiers.workers <= 0) return true;
    _verifiers = std::make_unique<VerifierPool>(_config.verifiers, *_store, _log, _clock);
    return _verifiers->start(error);
}

// Can be called repeatedly: each part is reset once stopped, so a second call finds nothing to do
// and logs nothing.
void WebService::stop() {
    if (_verifiers) _verifiers->stop();  // their children first: their jobs wait for their leases
    _verifiers.reset();
    // Ends here for a verify-only service, or after a start that never got to listening.
    if (!_server) return;
    // Must precede the server's stop, which could otherwise be held up by handlers still waiting
    // on a locked database.
    if (_store) _store->interrupt();  // requests waiting on the database end now, with 503
    _server->stop();
    _server.reset();
    _log.write(LogLevel::INFO, "stopped");
}

// Every method and path reaches the router, which alone decides 404, 405 and 400; with a web
// root, the paths the router does not know are files instead.
HttpAnswer WebService::serve(const HttpRequest& request) {
    // Keeps an exception in a handler from leaving through the server's callback. The client and
    // the log both get a fixed text, not the exception's message.
    try {
        // Leaderboard paths are tried first, so a file of the same name under the web root cannot
        // take their place. The API router comes last and also gets unknown paths when there is no
        // web root.
        if (LeaderboardRouter::knowsPath(request.target)) return serveLeaderboard(request);
        if (_files && !RequestRouter::knowsPath(request.target)) return serveFile(request);
        return serveApi(request);
    } catch (const std::exception&) {
        const Reply reply = refusal(500, ApiStatus::API_NOTICE, "The service could not complete the request.",
                                    "internal error");
        // The duration is logged as 0 because the start time belonged to the handler that threw.
        logRequest(request.method, RequestRouter::loggablePath(request.target), reply, request.remoteAddress,
                   0);
        return envelopeAnswer(reply);
    }
}

HttpAnswer WebService::serveApi(const HttpRequest& request) {
    const auto started = std::chrono::steady_clock::now();
    const Reply reply = _router->handle(request.method, request.target, request.bodyBytes);
    HttpAnswer answer = envelopeAnswer(reply);
    // HTTP requires a 405 to name the methods that are allowed.
    if (reply.httpStatus == 405) answer.headers.emplace_back("Allow", "GET");
    logRequest(request.method, RequestRouter::loggablePath(request.target), reply, request.remoteAddress,
               millisecondsSince(started));
    return answer;
}

HttpAnswer WebService::serveLeaderboard(const HttpRequest& request) {
    const auto started = std::chrono::steady_clock::now();
    const LeaderboardAnswer made = _leaderboard->handle(request);
    HttpAnswer answer;
    // An empty content type marks a JSON reply to be wrapped in the envelope. Otherwise the body
    // is sent as made, and `made.reply` serves only the log.
    if (made.contentType.empty()) {
        answer = envelopeAnswer(made.reply);
        if (made.reply.httpStatus == 405)
            answer.headers.emplace_back("Allow", LeaderboardRouter::allowedMethods(request.target));
    } else {
        answer.headers.emplace_back("Content-Type", made.contentType);
        // A replay or a page names no script: it is shown, never run, whatever a name holds.
        answer.headers.emplace_back("X-Content-Type-Options", "nosniff");
        // Lets a browser keep a copy but makes it ask again before using it, so a changed board is
        // not hidden by an old page.
        answer.headers.emplace_back("Cache-Control", "no-cache");
        answer.body = made.body;
    }
    logRequest(request.method, LeaderboardRouter::loggablePath(request.target), made.reply,
               request.remoteAddress, millisecondsSince(started));
    return answer;
}

HttpAnswer WebService::serveFile(const HttpRequest& request) {
    const auto started = std::chrono::steady_clock::now();
    const StaticRequest asked = staticRequestOf(request);
    const StaticReply reply = _files->answer(asked);
    HttpAnswer answer;
    answer.status = reply.httpStatus;
    answer.headers = reply.headers;
    if (!reply.contentType.empty()) answer.headers.emplace_back("Content-Type", reply.contentType);
    // With a file, the answer carries the open file and a span of it, not its bytes; the server
    // does the reading. Replies without one, such as errors, use the body.
    if (reply.file) {
        answer.headers.emplace_back("Accept-Ranges", "bytes");
        answer.file = reply.file;
        answer.fileLength = reply.file->size();
        if (reply.rangeServed) {
            // Relies on `rangeServed` being set only when there is a range to take. Both ends are
            // inclusive, so bytes 100 to 199 give offset 100 and length 199 - 100 + 1 = 100.
            const auto [first, last] = byteSpanOf(asked.ranges.front(), reply.file->size());
            answer.status = 206;
            answer.fileOffset = first;
            answer.fileLength = last - first + 1;
            answer.headers.emplace_back("Content-Range", "bytes " + std::to_string(first) + "-" +
                                                             std::to_string(last) + "/" +
                                                             std::to_string(reply.file->size()));
        }
    } else {
        answer.body = reply.body;
    }
    // This reply is never sent. It gives logRequest the status and reason in the form it expects,
    // so 200, 206 and 304 count as OK and 400 upwards as refused.
    const Reply logged = refusal(
        answer.status, answer.status >= 400 ? ApiStatus::API_REFUSED : ApiStatus::API_OK, "", reply.reason);
    logRequest(request.method, loggableFilePath(request.target), logged, request.remoteAddress,
               millisecondsSince(started));
    return answer;
}

// Requests the engine refused before any handler get the envelope too.
HttpAnswer WebService::answerRefused(const RefusedRequest& request) {
    const Reply reply = refusalReply(request.status);
    HttpAnswer answer = envelopeAnswer(reply);
    // Wider than the API's own "GET": the method was refused before any route was chosen, and
    // files may be asked for with HEAD.
    if (reply.httpStatus == 405) answer.headers.emplace_back("Allow", "GET, HEAD");
    logRequest(request.method, RequestRouter::loggablePath(request.target), reply, request.remoteAddress, 0);
    return answer;
}

void WebService::logRequest(const std::string& method, const std::string& path, const Reply& reply,
                            const std::string& remote, double milliseconds) {
    // Refusals stand out at "warn", failures at "error"; every answered request is "info".
    const LogLevel level = reply.httpStatus >= 500                                        ? LogLevel::ERROR
                           : reply.httpStatus >= 400 || reply.status != ApiStatus::API_OK ? LogLevel::WARN
                                                                                          : LogLevel::INFO;
    // Returns before the fields are built, so a level that is switched off costs almost nothing
    // per request.
    if (!_log.enabled(level)) return;
    Json::Value fields;
    fields["method"] = shownText(method, 16);  // a line the HTTP layer refused carries any bytes
    fields["path"] = path;
    fields["http"] = reply.httpStatus;
    fields["status"] = static_cast<int>(reply.status);
    fields["remote"] = remote;
    // Cuts to two decimals without rounding: 12.3456 becomes 1234 and then 12.34.
    fields["ms"] = static_cast<double>(static_cast<long>(milliseconds * 100)) / 100;
    if (!reply.reason.empty()) fields["reason"] = reply.reason;
    _log.write(level, "request", fields);
}

}  // namespace service
