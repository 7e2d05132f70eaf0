/*
 * Brings up the web service inside the calling process, in an order each step depends on: the
 * folder, the log file in it, then the service, which is constructed with that log. A failure at
 * one of these steps returns null, and whatever was built so far is released by the destructor.
 */
#include "service/EmbeddedService.h"

#include <sys/stat.h>

#include <filesystem>
#include <system_error>

#include "service/BuildSalt.h"

namespace service {

std::unique_ptr<EmbeddedService> EmbeddedService::start(const std::string& dataDir, std::string& error,
                                                        Clock clock) {
    const std::filesystem::path folder = std::filesystem::path(dataDir) / kFolder;
    std::error_code made;
    std::filesystem::create_directories(folder, made);
    // A folder that already exists is no error, so later runs pass here.
    if (made) {
        error = "cannot make the folder '" + folder.string() + "': " + made.message();
        return nullptr;
    }
    // The key and the players' records stay the owner's.
    chmod(folder.c_str(), S_IRWXU);

    std::unique_ptr<EmbeddedService> embedded(new EmbeddedService());
    AccessLog::Sink sink = AccessLog::fileSink((folder / kLogFile).string(), error);
    if (!sink) return nullptr;
    embedded->_log = std::make_unique<AccessLog>(LogLevel::INFO, std::move(sink));

    ServiceConfig config;
    config.bindAddress = "127.0.0.1";
    config.port = 0;
    config.databasePath = (folder / "service.db").string();
    config.settings.checksumSalt = buildChecksumSalt();
    embedded->_service = std::make_unique<WebService>(std::move(config), *embedded->_log, std::move(clock));
    if (!embedded->_service->start(error)) return nullptr;
    // Read after the start, since port 0 leaves the choice of port to the system.
    embedded->_baseUrl = embedded->_service->baseUrl();
    return embedded;
}

EmbeddedService::~EmbeddedService() {
    stop();
}

void EmbeddedService::stop() {
    // Null when the start failed at the log, before a service was made; the destructor still comes
    // through here.
    if (_service) _service->stop();
}

}  // namespace service
