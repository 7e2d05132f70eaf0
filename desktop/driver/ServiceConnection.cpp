#include "desktop/driver/ServiceConnection.h"

#include "engine/core/Log.h"
#include "engine/network/HttpClient.h"
#include "game/app/GameUtils.h"
#include "service/EmbeddedService.h"

namespace driver {

ServiceConnection::ServiceConnection(const Options& options, const std::string& dataDir) {
    if (options.noService) {
        engine::log("web service: none (--no-service)");
    } else if (!options.serviceUrl.empty()) {
        _baseUrl = options.serviceUrl;
        engine::log("web service: %s (--service)", _baseUrl.c_str());
    } else {
        std::string error;
        _embedded = service::EmbeddedService::start(dataDir, error);
        if (_embedded) {
            _baseUrl = _embedded->baseUrl();
            engine::HttpClient::getInstance()->setExtraTrustedCertificate(_embedded->certificateFile());
            engine::log("web service: embedded at %s", _baseUrl.c_str());
        } else {
            // The game goes on as without a network: its requests fail quietly or with their pop-up.
            engine::log("web service: the embedded service did not start: %s", error.c_str());
        }
    }
    GameUtils::setApiBaseUrl(_baseUrl);
}

ServiceConnection::~ServiceConnection() {
    stop();
}

void ServiceConnection::stop() {
    if (!_embedded) return;
    // The client's kept-alive connections would hold the service's threads until they time out;
    // nothing sends a request any more once the session ends.
    engine::HttpClient::destroyInstance();
    _embedded->stop();
    _embedded.reset();
    engine::log("web service: embedded service stopped");
}

}  // namespace driver
