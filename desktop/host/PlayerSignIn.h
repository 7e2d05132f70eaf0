#pragma once

#include <functional>
#include <memory>
#include <string>

namespace desktop {

class PlayerAccount;
class ServiceCalls;

// Signing in on the service: the name goes to POST /players with the device (and the token of
// the player signed in, for a new name), and the name and token that come back are kept.
class PlayerSignIn {
public:
    enum class Outcome { SIGNED_IN, BAD_NAME, REFUSED, OFFLINE };
    // `message` says why it did not work, for the player.
    using Done = std::function<void(Outcome, const std::string& message)>;

    PlayerSignIn(ServiceCalls& service, PlayerAccount& account, std::string deviceId);
    ~PlayerSignIn();

    // Checks the name first; then one call, answered at a later frame. A second call while one is
    // out is ignored (false).
    bool signIn(const std::string& name, Done done);
    bool busy() const { return _busy; }

private:
    ServiceCalls& _service;
    PlayerAccount& _account;
    std::string _deviceId;
    bool _busy = false;
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

}  // namespace desktop
