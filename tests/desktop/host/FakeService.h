/*
 * Answers the host's leaderboard requests from plain data that the test holds and can change
 * between calls. send() records the request, works out the answer at once from the shared state,
 * and queues its delivery on the director, so a test has to run a frame before the callback is
 * heard. The state sits behind a shared_ptr because the service may be handed over to a host while
 * the test goes on setting faults and reading what was sent.
 */
#pragma once

#include <json/json.h>

#include <cctype>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "desktop/host/ServiceCalls.h"
#include "engine/director/Director.h"

namespace desktop::testing {

// The web service's leaderboard API as the desktop host sees it, in memory: tickets (one open per
// device, mode and skill), players with names taken case-insensitively, submissions and boards.
// Answers arrive at the next frame, as the HTTP client's do. `down` makes every call fail as with
// no network; `submitFails` only the submissions (a service fault).
struct FakeServiceState {
    struct Call {
        std::string path;
        std::map<std::string, std::string> fields;
        std::string body;
        std::string bearer;
    };
    struct Player {
        std::string device, name, token;
    };

    bool present = true;
    bool down = false;
    bool submitFails = false;
    std::string submitState = "queued";  // or "rejected" / "accepted"
    std::string rejectReason;
    int64_t now = 1'800'000'000;  // unix seconds, for expiry
    int64_t ticketLife = 600;
    std::vector<Call> calls;
    std::map<std::string, Json::Value> openTickets;  // by "device/mode/skill"
    std::vector<Player> players;
    std::vector<std::string> submitted;
    Json::Value boards[2];  // the `data` of GET /leaderboard; null answers 500
    int issued = 0;
    Json::Value ticketAnswer;  // when not null, the `data` of every ticket answer

    // The path must match exactly, so a count for "/leaderboard" leaves out the ticket and submit
    // calls. Calls made while `down` is set count too, since they are recorded before the answer
    // is chosen.
    size_t callsTo(const std::string& path) const {
        size_t count = 0;
        for (const Call& call : calls) count += call.path == path;
        return count;
    }
};

class FakeService : public ServiceCalls {
public:
    explicit FakeService(std::shared_ptr<FakeServiceState> state) : _state(std::move(state)) {}

    bool available() const override { return _state->present; }

    void send(const ServiceRequest& request, Done done) override {
        FakeServiceState::Call call{request.path, {}, request.body, request.bearer};
        for (const auto& [name, value] : request.fields) call.fields[name] = value;
        _state->calls.push_back(call);
        // The answer is fixed here, not at delivery: changing the state between the call and the
        // next frame no longer alters it.
        const ServiceAnswer answer = answerTo(call);
        engine::Director::getInstance()->performInMainThread(
            [done = std::move(done), answer] { done(answer); });
    }

    // Goes through JSON text and ServiceAnswer::fromHttp instead of filling in an answer by hand,
    // so that step is part of what the tests run.
    static ServiceAnswer envelope(long http, int status, const std::string& message, Json::Value data) {
        Json::Value root;
        root["status"] = status;
        root["message"] = message;
        root["data"] = std::move(data);
        return ServiceAnswer::fromHttp(http, Json::writeString(Json::StreamWriterBuilder(), root));
    }

private:
    ServiceAnswer answerTo(const FakeServiceState::Call& call) {
        FakeServiceState& s = *_state;
        if (!s.present || s.down) return {};
        if (call.path == "/leaderboard/ticket") return ticket(call);
        if (call.path == "/players") return player(call);
        if (call.path == "/leaderboard/submit") {
            if (s.submitFails) return ServiceAnswer::fromHttp(503, "<html>busy</html>");
            // Stored before the verdict, so a game answered "rejected" is listed too, while one
            // met by `down` or `submitFails` is not.
            s.submitted.push_back(call.body);
            Json::Value data;
            data["id"] = static_cast<int>(s.submitted.size());
            data["state"] = s.submitState;
            data["reason"] = s.rejectReason;
            return envelope(200, 0, "", data);
        }
        if (call.path == "/leaderboard") {
            const int board = call.fields.at("board") == "1" ? 1 : 0;
            if (s.boards[board].isNull()) return envelope(500, 2, "Something went wrong.", "");
            return envelope(200, 0, "", s.boards[board]);
        }
        return envelope(404, 2, "Not found.", "");
    }

    ServiceAnswer ticket(const FakeServiceState::Call& call) {
        FakeServiceState& s = *_state;
        const std::string key =
            call.fields.at("device") + "/" + call.fields.at("mode") + "/" + call.fields.at("skill");
        Json::Value data;
        // The counter goes up here and the seed below reads the new value, so the order matters:
        // the second ticket issued is "ticket-2-..." with seed 1002.
        data["ticket"] = "ticket-" + std::to_string(++s.issued) + "-" + key;
        data["seed"] = 1000 + s.issued;
        data["expires"] = static_cast<Json::Int64>(s.now + s.ticketLife);
        s.openTickets[key] = data;  // voids the one open before
        // `ticketAnswer` changes what is sent back; the count and the open ticket move on as
        // usual.
        return envelope(200, 0, "", s.ticketAnswer.isNull() ? data : s.ticketAnswer);
    }

    static std::string lower(std::string text) {
        // std::tolower is undefined for negative values other than EOF, which a non-ASCII byte in
        // a plain char can be, hence the cast.
        for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return text;
    }

    // Registers a device or renames its player. The search for a clash comes first and skips the
    // device's own entry, so a change from "alice" to "Alice" passes for the same device.
    ServiceAnswer player(const FakeServiceState::Call& call) {
        FakeServiceState& s = *_state;
        const std::string name = call.fields.at("name");
        const std::string device = call.fields.at("device");
        for (const FakeServiceState::Player& other : s.players) {
            if (lower(other.name) == lower(name) && other.device != device)
                return envelope(409, 2, "That name is taken.", "");
        }
        for (FakeServiceState::Player& mine : s.players) {
            if (mine.device != device) continue;
            // A rename needs the token from the first registration; with another one the name
            // stays as it was.
            if (call.bearer != mine.token) return envelope(403, 2, "This device has a player already.", "");
            mine.name = name;
            Json::Value data;
            data["name"] = name;
            data["token"] = mine.token;
            return envelope(200, 0, "", data);
        }
        s.players.push_back({device, name, "token-" + std::to_string(s.players.size() + 1)});
        Json::Value data;
        data["name"] = name;
        data["token"] = s.players.back().token;
        return envelope(200, 0, "", data);
    }

    std::shared_ptr<FakeServiceState> _state;
};

}  // namespace desktop::testing
