#pragma once

#include <future>
#include <memory>
#include <string>

#include "desktop/driver/Options.h"

namespace service {
class EmbeddedService;
}

namespace driver {

// Which web service the game talks to, set up before the first scene: the one given with
// --service, none with --no-service, else an embedded one this object runs (on 127.0.0.1, its
// files in DATA_DIR/service/) and whose certificate the game's HTTP client trusts.
class ServiceConnection {
public:
    // `inBackground`: the embedded service starts on its own thread (its first start makes a
    // certificate), and `awaitStart` finishes the connection; otherwise it is ready at once.
    ServiceConnection(const Options& options, const std::string& dataDir, bool inBackground = false);
    ~ServiceConnection();
    ServiceConnection(const ServiceConnection&) = delete;
    ServiceConnection& operator=(const ServiceConnection&) = delete;

    // The base URL the game was given ("" for none).
    const std::string& baseUrl() const { return _baseUrl; }
    bool isEmbedded() const { return _embedded != nullptr; }
    // Waits for a start begun in the background and connects the game to it.
    void awaitStart();
    // Stops the embedded service (if any); the destructor does it too.
    void stop();

private:
    struct Started {
        std::unique_ptr<service::EmbeddedService> service;
        std::string error;
    };
    static Started startEmbedded(const std::string& dataDir);
    void connect(Started started);

    std::future<Started> _starting;
    std::unique_ptr<service::EmbeddedService> _embedded;
    std::string _baseUrl;
};

}  // namespace driver
