#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>

#include "desktop/host/Outbox.h"
#include "game/replay/PlayHost.h"

namespace desktop {

class ServiceCalls;
struct ServiceAnswer;

// Ranked play on the desktop: a fresh ticket from the service waits for each mode and skill, so a
// game starts on the service's seed at once; a finished ranked game goes to the outbox and then
// to the service, and stays there until the service has taken it (queued, accepted or rejected),
// across restarts. Nothing here waits for the network: a game with no fresh ticket plays on a
// local seed, unranked.
class RankedPlay : public replay::PlayHost {
public:
    struct Ticket {
        std::string text;
        uint32_t seed = 0;
        int64_t expires = 0;  // unix seconds
    };
    using Clock = std::function<int64_t()>;  // unix seconds now

    // `token` and `name` give the signed-in player's ("" for none) when they are needed.
    RankedPlay(ServiceCalls& service, std::string deviceId, const std::string& outboxDirectory,
               std::function<std::string()> token, std::function<std::string()> name = {}, Clock now = {});
    ~RankedPlay() override;

    // Asks for every ticket missing or stale and sends what the outbox holds.
    void start();
    // Tickets bind the player who asked: after a sign-in, the waiting ones are asked again.
    void renewTickets();
    void sendOutbox();
    // Asks again for the tickets that expire soon or never came, so that a game after a long
    // pause is ranked too; the host calls it now and then.
    void renewStale();

    replay::GameSeed seedFor(const replay::GameStart& start) override;
    void onGameRecorded(const replay::RecordedGame& game) override;
    std::string playerName() const override { return _name ? _name() : std::string(); }

    bool hasFreshTicket(int mode, int skill) const;
    const Outbox& outbox() const { return _outbox; }

    // A ticket closer than this to its expiry is not handed out: the game must start before it.
    static constexpr int64_t kExpiryMargin = 10;
    static constexpr int64_t kRenewAhead = 120;
    static constexpr int kModes = 2, kSkills = 3;

private:
    using Slot = std::pair<int, int>;  // mode, skill
    bool isFresh(const std::optional<Ticket>& ticket, int64_t ahead = 0) const;
    void fetchTicket(Slot slot);
    void takeTicket(Slot slot, const ServiceAnswer& answer);
    void fetchMissingTickets(int64_t ahead = 0);
    void send(const std::string& name);
    // `name` "" for a game the outbox could not keep.
    void send(const std::string& name, const std::string& replay);
    void settle(const std::string& name, const ServiceAnswer& answer);
    uint32_t localSeed() const;

    ServiceCalls& _service;
    std::string _deviceId;
    Outbox _outbox;
    std::function<std::string()> _token;
    std::function<std::string()> _name;
    Clock _now;
    std::map<Slot, std::optional<Ticket>> _tickets;
    std::set<Slot> _fetching;
    // A ticket handed to a game that has not ended: the service keeps one open ticket per slot,
    // so its replacement is asked only once that game's submission has been answered.
    std::map<Slot, std::string> _playing;
    std::set<std::string> _sending;
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

}  // namespace desktop
