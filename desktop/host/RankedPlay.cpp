/*
 * Keeps a service ticket ready for each mode and skill and carries finished ranked games to the
 * service. start() fills the slots; seedFor() spends a slot's ticket and marks it in _playing;
 * onGameRecorded() stores the replay, clears that mark and submits. settle() then decides from the
 * answer what becomes of the stored file, and empty slots are asked for again. _fetching and
 * _sending hold what is in flight, so that one slot or one stored game is not sent out twice at
 * the same time.
 */
#include "desktop/host/RankedPlay.h"

#include <chrono>

#include "desktop/host/ServiceCalls.h"
#include "engine/core/Clock.h"
#include "engine/core/Log.h"

namespace desktop {
namespace {

int64_t systemSeconds() {
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

std::optional<RankedPlay::Ticket> ticketIn(const Json::Value& data) {
    // The lookups below need an object: a const Json::Value of another kind does not accept a
    // string key. A member that is absent reads as null and fails the type checks.
    if (!data.isObject()) return std::nullopt;
    const Json::Value& text = data["ticket"];
    const Json::Value& seed = data["seed"];
    const Json::Value& expires = data["expires"];
    if (!text.isString() || text.asString().empty() || !seed.isInt64() || !expires.isInt64())
        return std::nullopt;
    const int64_t seedValue = seed.asInt64();
    // The seed must fit in 31 bits, the same range localSeed() gives: 2147483647 is taken,
    // 2147483648 and -1 are not. The check is made on 64 bits, before the cast could wrap the
    // value.
    if (seedValue < 0 || seedValue >= (int64_t{1} << 31)) return std::nullopt;
    return RankedPlay::Ticket{text.asString(), static_cast<uint32_t>(seedValue), expires.asInt64()};
}

bool isSettled(const std::string& state) {
    return state == "queued" || state == "accepted" || state == "rejected";
}

}  // namespace

RankedPlay::RankedPlay(ServiceCalls& service, std::string deviceId, const std::string& outboxDirectory,
                       std::function<std::string()> token, std::function<std::string()> name, Clock now)
    : _service(service),
      _deviceId(std::move(deviceId)),
      _outbox(outboxDirectory),
      _token(std::move(token)),
      _name(std::move(name)),
      _now(now ? std::move(now) : Clock(systemSeconds)) {}

// Answers still on their way hold a weak_ptr to _alive. It expires when the member is destroyed,
// and the callbacks then return before touching `this`.
RankedPlay::~RankedPlay() {
    *_alive = false;
}

void RankedPlay::start() {
    fetchMissingTickets();
    sendOutbox();
}

void RankedPlay::fetchMissingTickets(int64_t ahead) {
    for (int mode = 0; mode < kModes; ++mode) {
        for (int skill = 1; skill <= kSkills; ++skill) {
            const Slot slot{mode, skill};
            // A slot whose game is still marked in _playing is passed over, so its next ticket
            // waits. Reading _tickets[slot] also creates the empty entry of a slot seen for the
            // first time.
            if (!isFresh(_tickets[slot], ahead) && !_playing.count(slot)) fetchTicket(slot);
        }
    }
}

void RankedPlay::renewStale() {
    fetchMissingTickets(kRenewAhead);
}

void RankedPlay::renewTickets() {
    for (auto& [slot, ticket] : _tickets) {
        // The entry is emptied rather than erased, which keeps the loop valid; start() then finds
        // it not fresh and asks again.
        if (!_playing.count(slot)) ticket.reset();
    }
    start();
}

bool RankedPlay::isFresh(const std::optional<Ticket>& ticket, int64_t ahead) const {
    // With expires = 1000 a ticket can be handed out while the clock reads 989 or less; with ahead
    // = 120 it already counts as stale from 870, which gives renewal two minutes before the ticket
    // becomes unusable.
    return ticket && ticket->expires - kExpiryMargin - ahead > _now();
}

bool RankedPlay::hasFreshTicket(int mode, int skill) const {
    const auto found = _tickets.find({mode, skill});
    return found != _tickets.end() && isFresh(found->second);
}

uint32_t RankedPlay::localSeed() const {
    return static_cast<uint32_t>(engine::Clock::nowSeconds()) & 0x7fffffffu;
}

replay::GameSeed RankedPlay::seedFor(const replay::GameStart& start) {
    const Slot slot{start.mode, start.skill};
    std::optional<Ticket>& ticket = _tickets[slot];
    if (!isFresh(ticket)) {
        // Stale, never came, or the last game of this slot ended without a recording.
        ticket.reset();
        // Dropping the old mark lets fetchMissingTickets() serve this slot again; otherwise a game
        // that ended without a recording would block it.
        _playing.erase(slot);
        fetchTicket(slot);
        return {localSeed(), "", "offline"};
    }
    // Text and seed are copied out before the reset, since `ticket` refers to the map entry
    // itself. The slot is left empty, so one ticket does not start two games.
    replay::GameSeed seed{ticket->seed, ticket->text, ""};
    _playing[slot] = ticket->text;
    ticket.reset();
    return seed;
}

void RankedPlay::fetchTicket(Slot slot) {
    // One request per slot at a time: repeated calls from renewStale() or seedFor() are dropped
    // until the answer removes the slot from _fetching.
    if (!_service.available() || _fetching.count(slot)) return;
    _fetching.insert(slot);
    ServiceRequest request;
    request.post = true;
    request.path = "/leaderboard/ticket";
    request.fields = {
        {"device", _deviceId}, {"mode", std::to_string(slot.first)}, {"skill", std::to_string(slot.second)}};
    request.bearer = _token();
    std::weak_ptr<bool> alive = _alive;
    _service.send(request, [this, alive, slot](const ServiceAnswer& answer) {
        if (alive.expired()) return;
        _fetching.erase(slot);
        takeTicket(slot, answer);
    });
}

void RankedPlay::takeTicket(Slot slot, const ServiceAnswer& answer) {
    std::optional<Ticket> ticket = answer.succeeded() ? ticketIn(answer.data) : std::nullopt;
    if (!ticket) {
        engine::logAt(engine::LogLevel::INFO, "ranked play: no ticket for mode %d skill %d (HTTP %ld%s%s)",
                      slot.first, slot.second, answer.httpStatus, answer.message.empty() ? "" : ": ",
                      answer.message.c_str());
        // The slot is left as it was: when an early renewal fails, the old ticket can still be
        // used until its margin is reached.
        return;
    }
    _tickets[slot] = std::move(ticket);
}

void RankedPlay::onGameRecorded(const replay::RecordedGame& game) {
    const Slot slot{game.mode, game.skill};
    if (game.ticket.empty()) return;  // unranked: the service has nothing to rank
    const std::optional<std::string> kept = _outbox.add(game.replay);
    // The ticket text is compared because the slot may have moved on to a newer game, whose mark
    // has to stay.
    if (auto playing = _playing.find(slot); playing != _playing.end() && playing->second == game.ticket)
        _playing.erase(playing);
    if (kept) {
        sendOutbox();
    } else {
        // No copy on disk: sent once from memory is still better than never.
        engine::log("ranked play: the finished game is sent without a copy on disk");
        send("", game.replay);
    }
}

void RankedPlay::sendOutbox() {
    if (!_service.available()) return;
    for (const std::string& name : _outbox.waiting()) {
        // A game already in flight is skipped, so overlapping calls do not submit the same file
        // twice.
        if (!_sending.count(name)) send(name);
    }
}

void RankedPlay::send(const std::string& name) {
    if (const std::optional<std::string> replay = _outbox.read(name)) send(name, *replay);
}

void RankedPlay::send(const std::string& name, const std::string& replay) {
    if (!name.empty()) _sending.insert(name);
    ServiceRequest request;
    request.post = true;
    request.path = "/leaderboard/submit";
    request.body = replay;
    request.contentType = "text/plain; charset=utf-8";
    request.bearer = _token();
    std::weak_ptr<bool> alive = _alive;
    _service.send(request, [this, alive, name](const ServiceAnswer& answer) {
        if (alive.expired()) return;
        // Erased whatever the answer was: a game that stays in the outbox can then be sent by the
        // next sendOutbox(). For a game without a name this does nothing.
        _sending.erase(name);
        settle(name, answer);
        fetchMissingTickets();  // the slot whose ticket this game used may ask for its next one now
    });
}

// Decides what happens to a stored game. A settled state counts even on a 4xx answer: "queued" or
// "accepted" removes the file, "rejected" puts it aside with the reason. A 4xx envelope without
// such a state puts it aside too, except 408 and 429. The rest leaves the file waiting: a 500, no
// answer, a 200 with an unknown state, or a 404 page that is no envelope, since refused() needs
// the envelope's status.
void RankedPlay::settle(const std::string& name, const ServiceAnswer& answer) {
    const Json::Value& data = answer.data;
    const std::string state = data.isObject() && data["state"].isString() ? data["state"].asString() : "";
    const std::string reason = data.isObject() && data["reason"].isString() ? data["reason"].asString() : "";
    // 408 and 429 say "later", not "never".
    const bool refusedForGood = answer.refused() && answer.httpStatus != 408 && answer.httpStatus != 429;
    if (name.empty()) {
        engine::log("ranked play: the game kept nowhere was %s",
                    isSettled(state) ? state.c_str() : "not taken");
    } else if ((answer.succeeded() || answer.refused()) && isSettled(state)) {
        if (state == "rejected") {
            engine::log("ranked play: the service turned down the game %s: %s", name.c_str(), reason.c_str());
            _outbox.keepAside(name, reason);
        } else {
            engine::logAt(engine::LogLevel::INFO, "ranked play: game %s %s", name.c_str(), state.c_str());
            _outbox.remove(name);
        }
    } else if (refusedForGood) {
        const std::string why =
            answer.message.empty() ? "HTTP " + std::to_string(answer.httpStatus) : answer.message;
        engine::log("ranked play: the service refused the game %s: %s", name.c_str(), why.c_str());
        _outbox.keepAside(name, why);
    } else {
        engine::logAt(engine::LogLevel::INFO, "ranked play: game %s not sent (HTTP %ld); kept for later",
                      name.c_str(), answer.httpStatus);
    }
}

}  // namespace desktop
