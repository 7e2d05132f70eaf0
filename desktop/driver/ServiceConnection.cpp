#include "desktop/driver/ServiceConnection.h"

#include "engine/core/Log.h"
#include "engine/network/HttpClient.h"
#include "game/app/GameUtils.h"
#include "service/EmbeddedService.h"

namespace driver {

ServiceConnection::ServiceConnection(const Options& options, const std::string& dataDir, bool inBackground) {
    if (options.noService) {
        engine::logAt(engine::LogLevel::INFO, "web service: none (--no-service)");
    } else if (!options.serviceUrl.empty()) {
        _baseUrl = options.serviceUrl;
        engine::logAt(engine::LogLevel::INFO, "web service: %s (--service)", _baseUrl.c_str());
    } else if (inBackground) {
        _starting = std::async(std::launch::async, [dataDir] { return startEmbedded(dataDir); });
        return;  // the game has no service until awaitStart
    } else {
        connect(startEmbedded(dataDir));
        return;
    }
    GameUtils::setApiBaseUrl(_baseUrl);
}

ServiceConnection::Started ServiceConnection::startEmbedded(const std::string& dataDir) {
    Started started;
    started.service = service::EmbeddedService::start(dataDir, started.error);
    return started;
}

void ServiceConnection::connect(Started started) {
    _embedded = std::move(started.service);
    if (_embedded) {
        _baseUrl = _embedded->baseUrl();
        engine::HttpClient::getInstance()->setExtraTrustedCertificate(_embedded->certificateFile());
        engine::logAt(engine::LogLevel::INFO, "web service: embedded at %s", _baseUrl.c_str());
    } else {
        // The game goes on as without a network: its requests fail quietly or with their pop-up.
        engine::log("web service: the embedded service did not start: %s", started.error.c_str());
    }
    GameUtils::setApiBaseUrl(_baseUrl);
}

void ServiceConnection::awaitStart() {
    if (_starting.valid()) connect(_starting.get());
}

ServiceConnection::~ServiceConnection() {
    stop();
}

void ServiceConnection::stop() {
    awaitStart();  // a start still running is let finish, then stopped
    if (!_embedded) return;
    // The client's kept-alive connections would hold the service's threads until they time out;
    // nothing sends a request any more once the session ends.
    engine::HttpClient::destroyInstance();
    _embedded->stop();
    _embedded.reset();
    engine::logAt(engine::LogLevel::INFO, "web service: embedded service stopped");
}

}  // namespace driver
