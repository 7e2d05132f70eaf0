#pragma once

#include <memory>
#include <string>

#include "service/AccessLog.h"
#include "service/Clock.h"
#include "service/HttpMessages.h"
#include "service/LeaderboardRouter.h"
#include "service/RequestRouter.h"
#include "service/ServiceConfig.h"
#include "service/ServiceStore.h"
#include "service/StaticFiles.h"
#include "service/VerifierPool.h"

namespace service {

class HttpServer;

// One running web service: opens (and migrates) the database, makes the certificate and the
// ticket secret on first run, binds, serves and runs its verifiers until `stop` (or only runs
// the verifiers, with `verifyOnly`). Its HttpServer owns the connections, their limits and
// times; this class turns each whole request into its answer (the router's, or a file's) and
// each request the engine refused into its envelope, and logs them all.
class WebService {
public:
    WebService(ServiceConfig config, AccessLog& log, Clock clock = systemClock());
    ~WebService();
    WebService(const WebService&) = delete;
    WebService& operator=(const WebService&) = delete;

    // False with `error` set when anything is missing: nothing is left listening then.
    bool start(std::string& error);
    // Stops accepting, gives the answers being written a moment to finish, closes every
    // connection at once and joins the threads. Idempotent.
    void stop();

    int port() const { return _port; }
    // "https://127.0.0.1:PORT" (or http://): the address a client on this machine uses.
    std::string baseUrl() const;
    const std::string& certificateFile() const { return _certificateFile; }

private:
    bool makeServer(std::string& error);
    HttpAnswer serve(const HttpRequest& request);
    HttpAnswer serveApi(const HttpRequest& request);
    HttpAnswer serveLeaderboard(const HttpRequest& request);
    bool startLeaderboard(std::string& error);
    HttpAnswer serveFile(const HttpRequest& request);
    HttpAnswer answerRefused(const RefusedRequest& request);
    void logRequest(const std::string& method, const std::string& path, const Reply& reply,
                    const std::string& remote, double milliseconds);

    ServiceConfig _config;
    AccessLog& _log;
    Clock _clock;
    std::unique_ptr<ServiceStore> _store;
    std::unique_ptr<RequestRouter> _router;
    std::unique_ptr<LeaderboardRouter> _leaderboard;
    std::unique_ptr<VerifierPool> _verifiers;
    std::unique_ptr<StaticFiles> _files;  // only with a web root
    std::unique_ptr<HttpServer> _server;
    std::string _certificateFile;
    int _port = -1;
};

}  // namespace service
