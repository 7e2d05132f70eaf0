#pragma once

#include <memory>
#include <string>

#include "service/AccessLog.h"
#include "service/Clock.h"
#include "service/WebService.h"

namespace service {

// The web service as the desktop game runs it in its own process: HTTPS on 127.0.0.1 at a
// free port, its database, certificate, key and log in DATA_DIR/service/. The certificate is
// made on the first run and is what the game's HTTP client is told to trust.
class EmbeddedService {
public:
    // Null with `error` set when it cannot start; the game then goes on without a service.
    static std::unique_ptr<EmbeddedService> start(const std::string& dataDir, std::string& error,
                                                  Clock clock = systemClock());
    ~EmbeddedService();
    EmbeddedService(const EmbeddedService&) = delete;
    EmbeddedService& operator=(const EmbeddedService&) = delete;

    const std::string& baseUrl() const { return _baseUrl; }
    const std::string& certificateFile() const { return _service->certificateFile(); }
    // Stops serving and joins its thread; the destructor does it too.
    void stop();

    static constexpr const char* kFolder = "service";
    static constexpr const char* kLogFile = "service.log";

private:
    EmbeddedService() = default;

    std::unique_ptr<AccessLog> _log;
    std::unique_ptr<WebService> _service;
    std::string _baseUrl;
};

}  // namespace service
