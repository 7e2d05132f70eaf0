/*
 * Builds the inputs for leaderboard tests: the text of a replay and the requests handed to a
 * LeaderboardRouter by direct call, with no network between. A test fills a FakeGame, lets
 * takeTicket ask the router for a ticket and write it back into the game with its seed, then turns
 * the game into text with replayText. The ticket has to be taken first, since replayText copies
 * whatever ticket and seed the game holds at that moment.
 */
#pragma once

#include <json/json.h>

#include <string>

#include "ServiceTestSupport.h"
#include "service/HttpMessages.h"
#include "service/LeaderboardRouter.h"

namespace servicetest {

inline const std::string kTicketSecret = "test-ticket-secret-0123456789abcdef";
inline const std::string kPack = std::string(64, 'a');

// A finished game as a replay file would hold it: `result` is what replaying it gives (the fake
// verifier reads it from the inputs), `claimed` what its header claims.
struct FakeGame {
    std::string device = deviceIdOf("phone");
    int mode = 0;
    int skill = 2;
    int64_t claimed = 1000;
    int64_t result = 1000;
    int64_t frames = 600;
    int64_t seed = 0;
    int64_t rules = 1;
    std::string name = "Ann";
    std::string ticket;
};

// One line of JSON header, then the body lines. The defaults end in "result 1000" and "end 600";
// `claimed` goes into the header only, so a test can set it apart from `result`.
inline std::string replayText(const FakeGame& game) {
    Json::Value header(Json::objectValue);
    header["format"] = "ovivolley-replay";
    header["version"] = 1;
    header["rules"] = static_cast<Json::Int64>(game.rules);
    header["ticket"] = game.ticket;
    header["seed"] = static_cast<Json::Int64>(game.seed);
    header["mode"] = game.mode;
    header["skill"] = game.skill;
    header["claimed"] = static_cast<Json::Int64>(game.claimed);
    header["frames"] = static_cast<Json::Int64>(game.frames);
    header["name"] = game.name;
    header["device"] = game.device;
    // The first append turns the still null member into an array, giving [720,1280].
    header["screen"].append(720);
    header["screen"].append(1280);
    header["pack"] = kPack;
    header["start"]["gems"] = 0;
    header["client"] = "desktop";
    Json::StreamWriterBuilder writer;
    // Without indentation the writer puts the whole header on one line, so the first newline in
    // the text is where the body starts.
    writer["indentation"] = "";
    return Json::writeString(writer, header) + "\nt 0 1 100 200\nresult " + std::to_string(game.result) +
           "\nend " + std::to_string(game.frames) + "\n";
}

inline service::HttpRequest post(const std::string& target, const std::string& body = "",
                                 const std::string& bearer = "") {
    service::HttpRequest request;
    request.method = "POST";
    request.target = target;
    request.body = body;
    request.bodyBytes = body.size();
    if (!bearer.empty()) request.headers.emplace_back("Authorization", "Bearer " + bearer);
    return request;
}

inline service::HttpRequest get(const std::string& target) {
    service::HttpRequest request;
    request.method = "GET";
    request.target = target;
    return request;
}

// The envelope's data of a router's answer.
inline Json::Value dataOf(const service::LeaderboardAnswer& answer) {
    return answer.reply.data;
}

// A ticket for the game's device, mode and skill, put into the game with its seed.
inline bool takeTicket(service::LeaderboardRouter& router, FakeGame& game, const std::string& bearer = "") {
    const auto answer = router.handle(post("/leaderboard/ticket",
                                           "device=" + game.device + "&mode=" + std::to_string(game.mode) +
                                               "&skill=" + std::to_string(game.skill),
                                           bearer));
    // On a refusal the game keeps the ticket and seed it had.
    if (answer.reply.httpStatus != 200) return false;
    game.ticket = answer.reply.data["ticket"].asString();
    game.seed = answer.reply.data["seed"].asInt64();
    return true;
}

}  // namespace servicetest
