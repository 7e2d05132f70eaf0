#include "service/WebService.h"

#include <httplib.h>
#include <signal.h>
#include <sys/socket.h>

#include <algorithm>
#include <chrono>

#include "service/Certificate.h"
#include "service/Checksum.h"
#include "service/ConnectionLoop.h"
#include "service/ConnectionStream.h"
#include "service/HttpServer.h"
#include "service/ServerTls.h"
#include "service/ShownText.h"

namespace service {
namespace {

// Bigger bodies are refused before they are read; the game's requests have none at all.
constexpr size_t kMaxBodyBytes = 1024;
// Bursts of connections wait in the kernel's queue rather than being refused there.
constexpr int kListenBacklog = SOMAXCONN;
const char* const kJson = "application/json; charset=utf-8";
// A lock outlasting the database's wait, or a damaged file checked again each second.
const char* const kRetryAfterSeconds = "5";
// What one read of a served file sends at most: a 20 MB file is never held whole.
constexpr size_t kFileChunkBytes = size_t{64} << 10;

// What a connection over a cap reads before its close: the busy envelope a locked database gets.
std::string busyAnswerText() {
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

// Every line of a header given more than once, as one comma-separated value.
std::string headerValue(const httplib::Request& request, const char* name) {
    std::string joined;
    const size_t count = request.get_header_value_count(name);
    for (size_t i = 0; i < count; ++i) {
        if (i > 0) joined += ", ";
        joined += request.get_header_value(name, i);
    }
    return joined;
}

double millisecondsSince(std::chrono::steady_clock::time_point started) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
}

// Reads a chunk at a time as the client takes it; nothing read (the file cut short since it was
// opened) ends the answer.
httplib::ContentProvider fileChunks(std::shared_ptr<const ServedFile> file) {
    return [file = std::move(file)](size_t offset, size_t length, httplib::DataSink& sink) {
        char chunk[kFileChunkBytes];
        const size_t got = file->readAt(offset, chunk, std::min(length, sizeof chunk));
        return got > 0 && sink.write(chunk, got);
    };
}

StaticRequest staticRequestOf(const httplib::Request& request) {
    StaticRequest asked;
    asked.method = request.method;
    asked.target = request.target;
    asked.acceptEncoding = headerValue(request, "Accept-Encoding");
    asked.ifNoneMatch = headerValue(request, "If-None-Match");
    asked.ifRange = request.get_header_value("If-Range");
    for (const auto& [first, last] : request.ranges) asked.ranges.emplace_back(first, last);
    return asked;
}

// A requested file's path in the log: without its query, printable and short.
std::string loggableFilePath(const std::string& target) {
    return shownText(target.substr(0, target.find('?')), 64);
}

}  // namespace

WebService::WebService(ServiceConfig config, AccessLog& log, Clock clock)
    : _config(std::move(config)), _log(log), _clock(std::move(clock)) {}

WebService::~WebService() {
    stop();
}

std::string WebService::baseUrl() const {
    std::string host = _config.bindAddress;
    if (host == "0.0.0.0" || host.empty()) host = "127.0.0.1";
    if (host == "::") host = "::1";
    if (host.find(':') != std::string::npos) host = "[" + host + "]";
    return std::string(_config.plainHttp ? "http" : "https") + "://" + host + ":" + std::to_string(_port);
}

bool WebService::makeServer(std::string& error) {
    TlsContext tls(nullptr, SSL_CTX_free);
    if (_config.plainHttp) {
        if (!isLoopbackAddress(_config.bindAddress)) {
            error = "plain HTTP is only served on a loopback address, not on '" + _config.bindAddress + "'";
            return false;
        }
    } else if (tls = makeTls(_config, _log, _certificateFile, error); !tls) {
        return false;
    }
    const bool plain = !tls;
    _connections = std::make_unique<ConnectionLoop>(
        _config.connections, std::move(tls), plain ? busyAnswerText() : std::string(),
        CPPHTTPLIB_THREAD_POOL_COUNT, _log,
        [this](ClientConnection& connection, bool lastRequest) { return answerOn(connection, lastRequest); });
    _server = std::make_unique<HttpServer>([this](int fd) { _connections->accept(fd); });
    return _connections->start(error);
}

bool WebService::start(std::string& error) {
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
    if (!_config.webRoot.empty()) {
        _files = StaticFiles::open(_config.webRoot, error, ownFilesOf(_config));
        if (!_files) return false;
    }
    if (!makeServer(error)) return false;

    // Every method and path reaches the router, which alone decides 404, 405 and 400; with a web
    // root, the paths the router does not know are files instead.
    const httplib::Server::Handler handler =
        [this](const httplib::Request& request, httplib::Response& response) { serve(request, response); };
    _server->Get(".*", handler);
    _server->Post(".*", handler);
    _server->Put(".*", handler);
    _server->Patch(".*", handler);
    _server->Delete(".*", handler);
    _server->Options(".*", handler);
    _server->set_error_handler([this](const httplib::Request& request, httplib::Response& response) {
        answerRejected(request, response);
    });
    _server->set_exception_handler(
        [this](const httplib::Request& request, httplib::Response& response, std::exception_ptr) {
            Reply reply = refusal(500, ApiStatus::API_NOTICE, "The service could not complete the request.",
                                  "internal error");
            response.status = reply.httpStatus;
            response.set_content(envelopeText(reply), kJson);
            logRequest(request.method, RequestRouter::loggablePath(request.target), reply,
                       request.remote_addr, 0);
        });
    _server->set_payload_max_length(kMaxBodyBytes);
    // What the answers announce; the connection loop closes idle connections itself.
    _server->set_keep_alive_timeout(std::max<time_t>(
        1, std::chrono::duration_cast<std::chrono::seconds>(_config.connections.idleTime).count()));
    _server->set_keep_alive_max_count(ConnectionLoop::kRequestsPerConnection);

    _port = _config.port == 0
                ? _server->bind_to_any_port(_config.bindAddress)
                : (_server->bind_to_port(_config.bindAddress, _config.port) ? _config.port : -1);
    if (_port <= 0 || !_server->deepenBacklog(kListenBacklog)) {
        error = "cannot listen on " + _config.bindAddress + " port " + std::to_string(_config.port);
        _server.reset();
        _connections.reset();
        return false;
    }
    _listenEnded = false;
    _thread = std::thread([this] {
        _server->listen_after_bind();
        _listenEnded = true;
    });
    // The HTTP layer's stop does nothing until its accept loop runs: a stop right after this start
    // would leave the thread in accept and its join hanging for ever.
    while (!_server->is_running() && !_listenEnded) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    Json::Value fields;
    fields["url"] = baseUrl();
    fields["database"] = _store->shownName();
    fields["schema"] = ServiceStore::schemaVersion();
    if (_files) fields["webRoot"] = _files->root().string();
    _log.write(LogLevel::INFO, "listening", fields);
    return true;
}

void WebService::stop() {
    if (!_server) return;
    if (_store) _store->interrupt();  // requests waiting on the database end now, with 503
    _server->stop();
    if (_thread.joinable()) _thread.join();
    _connections->stop();
    _connections.reset();
    _server.reset();
    _log.write(LogLevel::INFO, "stopped");
}

bool WebService::answerOn(ClientConnection& connection, bool lastRequest) {
    const ConnectionLimits& limits = _config.connections;
    ConnectionStream stream(connection, std::chrono::steady_clock::now() + limits.bodyTime,
                            limits.writeStallTime);
    const bool open = _server->answer(stream, lastRequest);
    return open && !stream.failed();
}

void WebService::serve(const httplib::Request& request, httplib::Response& response) {
    if (_files && !RequestRouter::knowsPath(request.target)) return serveFile(request, response);
    const auto started = std::chrono::steady_clock::now();
    const Reply reply = _router->handle(request.method, request.target, request.body.size());
    response.status = reply.httpStatus;
    if (reply.httpStatus == 405) response.set_header("Allow", "GET");
    if (reply.httpStatus == 503) response.set_header("Retry-After", kRetryAfterSeconds);
    response.set_content(envelopeText(reply), kJson);
    logRequest(request.method, RequestRouter::loggablePath(request.target), reply, request.remote_addr,
               millisecondsSince(started));
}

void WebService::serveFile(const httplib::Request& request, httplib::Response& response) {
    const auto started = std::chrono::steady_clock::now();
    const StaticReply reply = _files->answer(staticRequestOf(request));
    // The HTTP layer applies the ranges it read to whatever is answered, so one not worth serving
    // is dropped from its request (an object of its own, const only in this handler's view).
    if (!reply.rangeServed) const_cast<httplib::Request&>(request).ranges.clear();
    for (const auto& [name, value] : reply.headers) response.set_header(name, value);
    if (reply.file && reply.file->size() > 0) {
        // The status is left to the HTTP layer, which makes it 206 for a range kept above; to
        // HEAD it sends the length and no bytes.
        response.set_content_provider(static_cast<size_t>(reply.file->size()), reply.contentType,
                                      fileChunks(reply.file));
    } else {
        response.status = reply.httpStatus;
        if (reply.file || !reply.body.empty()) response.set_content(reply.body, reply.contentType);
    }
    const int status = reply.rangeServed ? 206 : reply.httpStatus;
    const Reply logged =
        refusal(status, status >= 400 ? ApiStatus::API_REFUSED : ApiStatus::API_OK, "", reply.reason);
    logRequest(request.method, loggableFilePath(request.target), logged, request.remote_addr,
               millisecondsSince(started));
}

// Requests the HTTP layer refused before any handler (a bad request line, a body or target too
// large) get the envelope too, as one 400.
void WebService::answerRejected(const httplib::Request& request, httplib::Response& response) {
    if (!response.body.empty()) return;  // a handler's own answer
    const int layerStatus = response.status;
    Reply reply = refusal(400, ApiStatus::API_REFUSED,
                          layerStatus == 413 || layerStatus == 414 || layerStatus == 431
                              ? "Bad request: the request is too large."
                              : "Bad request: the request could not be read.",
                          "rejected by the HTTP layer with " + std::to_string(layerStatus));
    if (layerStatus >= 500) {
        reply = refusal(layerStatus, ApiStatus::API_NOTICE, "The service could not complete the request.",
                        "HTTP layer error " + std::to_string(layerStatus));
    }
    response.status = reply.httpStatus;
    response.set_content(envelopeText(reply), kJson);
    logRequest(request.method, RequestRouter::loggablePath(request.target), reply, request.remote_addr, 0);
}

void WebService::logRequest(const std::string& method, const std::string& path, const Reply& reply,
                            const std::string& remote, double milliseconds) {
    // Refusals stand out at "warn", failures at "error"; every answered request is "info".
    const LogLevel level = reply.httpStatus >= 500                                        ? LogLevel::ERROR
                           : reply.httpStatus >= 400 || reply.status != ApiStatus::API_OK ? LogLevel::WARN
                                                                                          : LogLevel::INFO;
    if (!_log.enabled(level)) return;
    Json::Value fields;
    fields["method"] = shownText(method, 16);  // a line the HTTP layer refused carries any bytes
    fields["path"] = path;
    fields["http"] = reply.httpStatus;
    fields["status"] = static_cast<int>(reply.status);
    fields["remote"] = remote;
    fields["ms"] = static_cast<double>(static_cast<long>(milliseconds * 100)) / 100;
    if (!reply.reason.empty()) fields["reason"] = reply.reason;
    _log.write(level, "request", fields);
}

}  // namespace service
