#pragma once

#include <atomic>
#include <memory>
#include <string>
#include <thread>

#include "service/AccessLog.h"
#include "service/Clock.h"
#include "service/RequestRouter.h"
#include "service/ServiceConfig.h"
#include "service/ServiceStore.h"
#include "service/StaticFiles.h"

namespace httplib {
struct Request;
struct Response;
}  // namespace httplib

namespace service {

class ClientConnection;
class ConnectionLoop;
class HttpServer;

// One running web service: opens (and migrates) the database, makes the certificate on first
// run, binds, and serves until `stop`: its HTTP layer accepts on a thread of its own, and the
// connections are read and answered by a ConnectionLoop.
class WebService {
public:
    WebService(ServiceConfig config, AccessLog& log, Clock clock = systemClock());
    ~WebService();
    WebService(const WebService&) = delete;
    WebService& operator=(const WebService&) = delete;

    // False with `error` set when anything is missing: nothing is left listening then.
    bool start(std::string& error);
    // Stops accepting, closes idle and slow connections at once, gives the answers being written a
    // moment to finish and joins the threads. Idempotent.
    void stop();

    int port() const { return _port; }
    // "https://127.0.0.1:PORT" (or http://): the address a client on this machine uses.
    std::string baseUrl() const;
    const std::string& certificateFile() const { return _certificateFile; }

private:
    bool makeServer(std::string& error);
    bool answerOn(ClientConnection& connection, bool lastRequest);
    void serve(const httplib::Request& request, httplib::Response& response);
    void serveFile(const httplib::Request& request, httplib::Response& response);
    void answerRejected(const httplib::Request& request, httplib::Response& response);
    void logRequest(const std::string& method, const std::string& path, const Reply& reply,
                    const std::string& remote, double milliseconds);

    ServiceConfig _config;
    AccessLog& _log;
    Clock _clock;
    std::unique_ptr<ServiceStore> _store;
    std::unique_ptr<RequestRouter> _router;
    std::unique_ptr<StaticFiles> _files;  // only with a web root
    std::unique_ptr<ConnectionLoop> _connections;
    std::unique_ptr<HttpServer> _server;  // hands its accepted sockets to _connections
    std::thread _thread;
    std::atomic<bool> _listenEnded{false};
    std::string _certificateFile;
    int _port = -1;
};

}  // namespace service
