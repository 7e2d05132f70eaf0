/*
 * Signs a player in, or renames one, with a single POST and stores the result in the account.
 * signIn() first settles what needs no request, a bad name or an unavailable service, then sends
 * and leaves the rest to the answer's callback. _busy keeps it to one request at a time.
 */
#include "desktop/host/PlayerSignIn.h"

#include "desktop/host/PlayerAccount.h"
#include "desktop/host/PlayerName.h"
#include "desktop/host/ServiceCalls.h"
#include "engine/core/Log.h"
#include "engine/director/Director.h"

namespace desktop {

PlayerSignIn::PlayerSignIn(ServiceCalls& service, PlayerAccount& account, std::string deviceId)
    : _service(service), _account(account), _deviceId(std::move(deviceId)) {}

PlayerSignIn::~PlayerSignIn() {
    *_alive = false;
}

bool PlayerSignIn::signIn(const std::string& name, Done done) {
    // False means the call was ignored: `done` will not run.
    if (_busy) return false;
    const std::string problem = player_name::problemWith(name);
    if (!problem.empty()) {
        // This counts as accepted: signIn() returns true and the reason arrives through `done`.
        engine::Director::getInstance()->performInMainThread(
            [done = std::move(done), problem] { done(Outcome::BAD_NAME, problem); });
        return true;
    }
    if (!_service.available()) {
        engine::Director::getInstance()->performInMainThread(
            [done = std::move(done)] { done(Outcome::OFFLINE, "Offline: signing in needs the network."); });
        return true;
    }
    _busy = true;
    ServiceRequest request;
    request.post = true;
    request.path = "/players";
    request.fields = {{"device", _deviceId}, {"name", player_name::trimmed(name)}};
    // Empty on a first sign-in; the current token when a signed-in player changes name.
    request.bearer = _account.token();
    std::weak_ptr<bool> alive = _alive;
    _service.send(request, [this, alive, done = std::move(done)](const ServiceAnswer& answer) {
        // The answer may arrive after this object is gone, so this test must come before any use
        // of a member.
        if (alive.expired()) return;
        // Cleared before `done` runs, so that `done` may call signIn() again.
        _busy = false;
        const Json::Value& data = answer.data;
        // A rename keeps the token the player already has when the answer brings none.
        const std::string token =
            answer.succeeded() && data["token"].isString() && !data["token"].asString().empty()
                ? data["token"].asString()
                : _account.token();
        // The name kept is the one in the answer, not the one typed. A success without a name or
        // any token falls through to the branches below.
        if (answer.succeeded() && data["name"].isString() && !token.empty()) {
            if (!_account.keep(data["name"].asString(), token)) {
                done(Outcome::OFFLINE, "Cannot keep the sign-in on this computer.");
                return;
            }
            done(Outcome::SIGNED_IN, "");
        } else if (answer.refused()) {
            done(Outcome::REFUSED,
                 answer.message.empty() ? "The service refused that name." : answer.message);
        } else {
            done(Outcome::OFFLINE, "Offline: the service did not answer. Try again later.");
        }
    });
    return true;
}

}  // namespace desktop
