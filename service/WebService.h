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
class Server;
struct Request;
struct Response;
}  // namespace httplib

namespace service {

// One running web service: opens (and migrates) the database, makes the certificate on first
// run, binds, and serves on a thread of its own until `stop`.
class WebService {
public:
    WebService(ServiceConfig config, AccessLog& log, Clock clock = systemClock());
    ~WebService();
    WebService(const WebService&) = delete;
    WebService& operator=(const WebService&) = delete;

    // False with `error` set when anything is missing: nothing is left listening then.
    bool start(std::string& error);
    // Stops accepting, finishes the requests in progress and joins the thread. Idempotent.
    void stop();

    int port() const { return _port; }
    // "https://127.0.0.1:PORT" (or http://): the address a client on this machine uses.
    std::string baseUrl() const;
    const std::string& certificateFile() const { return _certificateFile; }

private:
    bool makeServer(std::string& error);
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
    std::unique_ptr<httplib::Server> _server;
    std::thread _thread;
    std::atomic<bool> _listenEnded{false};
    std::string _certificateFile;
    int _port = -1;
};

}  // namespace service
