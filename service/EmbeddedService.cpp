/*
 * Brings up the private folder, then the log in it, then the web service that writes to that log;
 * a step that fails ends the start with null.
 */
#include "service/EmbeddedService.h"

#include <filesystem>

#include "service/BuildSalt.h"
#include "service/PrivateFolder.h"

namespace service {

std::unique_ptr<EmbeddedService> EmbeddedService::start(const std::string& dataDir, std::string& error,
                                                        Clock clock) {
    const std::filesystem::path folder = std::filesystem::path(dataDir) / kFolder;
    // The key and the players' records stay the owner's: a folder made here is private.
    if (!makeFolder(folder.string(), error)) return nullptr;

    // The constructor is private, so make_unique could not call it.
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
    // Read only after a good start: with port 0 the real port is unknown until then.
    embedded->_baseUrl = embedded->_service->baseUrl();
    return embedded;
}

EmbeddedService::~EmbeddedService() {
    stop();
}

// The service is null when the log could not be opened, and the destructor still comes through
// here.
void EmbeddedService::stop() {
    if (_service) _service->stop();
}

}  // namespace service
