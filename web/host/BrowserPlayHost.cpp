/*
 * Decides which seed a game plays on and reports its start and its recording to the page. seedFor
 * tries three sources in order: the fixed seed, a ticket taken from the page, then the local
 * clock. onGameRecorded later goes by the recording's ticket: with one, the replay is written to
 * the outbox before the page hears of it. Both reports travel as JSON text to Module["ranked"],
 * and where the page has no such object they are dropped and play goes on.
 */
#include "web/host/BrowserPlayHost.h"

#include <emscripten.h>
#include <json/json.h>

#include <cstdio>

#include "desktop/host/DataFiles.h"
#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "game/online/JsonText.h"
#include "web/host/PageString.h"

namespace web {
namespace {

// Seeds run from 0 to 2147483647, so one always fits the uint32_t it is cast to.
constexpr int64_t kSeedLimit = int64_t{1} << 31;

// The page's ?seed=N as it read it, or -1.
// clang-format off
EM_JS(double, pageFixedSeed, (), {
    var seed = Module["fixedSeed"];
    return typeof seed === "number" ? seed : -1;
});
// clang-format on

// {"ticket","seed"} of a fresh ticket for this mode and skill, taken (the page fetches the next
// one), or null when it has none.
// clang-format off
EM_JS(char*, pageTakeTicket, (int mode, int skill), {
    var ranked = Module["ranked"];
    var ticket = ranked ? ranked.takeTicket(mode, skill) : null;
    if (!ticket) return 0;
    var text = JSON.stringify(ticket);
    var size = lengthBytesUTF8(text) + 1;
    var copy = _malloc(size);
    stringToUTF8(text, copy, size);
    return copy;
});
// clang-format on

// clang-format off
EM_JS(void, pageGameStarted, (const char* json), {
    if (Module["ranked"]) Module["ranked"].gameStarted(JSON.parse(UTF8ToString(json)));
});
// clang-format on

// `path` is empty for an unranked game, which has nothing to send.
// clang-format off
EM_JS(void, pageGameRecorded, (const char* json, const char* path), {
    if (Module["ranked"]) Module["ranked"].gameRecorded(JSON.parse(UTF8ToString(json)), UTF8ToString(path));
});
// clang-format on

// clang-format off
EM_JS(char*, pagePlayerName, (), {
    var name = Module["player"] ? Module["player"].name() : "";
    var size = lengthBytesUTF8(name) + 1;
    var copy = _malloc(size);
    stringToUTF8(name, copy, size);
    return copy;
});
// clang-format on

std::string compact(const Json::Value& value) {
    Json::StreamWriterBuilder writer;
    writer["indentation"] = "";
    return Json::writeString(writer, value);
}

// Gives nothing both when the page has no ticket and when the ticket is unusable; only the second
// case is logged. The ticket has already been taken from the page by then, so a rejected one is
// not handed back.
std::optional<replay::GameSeed> ticketFromPage(const replay::GameStart& start) {
    const std::string text = takePageString(pageTakeTicket(start.mode, start.skill));
    if (text.empty()) return std::nullopt;
    Json::Value ticket;
    std::string reason;
    // The order matters: looking up a key in a JSON value that is no object, or converting a value
    // of the wrong type, makes jsoncpp throw, so each check guards the ones after it.
    if (!JsonText::parse(text, ticket, reason) || !ticket.isObject() || !ticket["ticket"].isString() ||
        ticket["ticket"].asString().empty() || !ticket["seed"].isInt64()) {
        engine::log("web: the page handed over a ticket that cannot be read");
        return std::nullopt;
    }
    const int64_t seed = ticket["seed"].asInt64();
    // Checked while still 64 bits wide: a cast alone would turn 4294967301 into 5, and the game
    // would play another seed than its ticket names.
    if (seed < 0 || seed >= kSeedLimit) {
        engine::log("web: the service's ticket has a seed out of range (%lld)", static_cast<long long>(seed));
        return std::nullopt;
    }
    replay::GameSeed game;
    game.seed = static_cast<uint32_t>(seed);
    game.ticket = ticket["ticket"].asString();
    return game;
}

// As a game without a host: the engine clock's second.
uint32_t localSeed() {
    return static_cast<uint32_t>(static_cast<uint64_t>(engine::Clock::nowSeconds()) % kSeedLimit);
}

}  // namespace

BrowserPlayHost::BrowserPlayHost(std::string outboxDir, std::optional<uint32_t> fixedSeed)
    : _outboxDir(std::move(outboxDir)), _fixedSeed(fixedSeed) {}

std::optional<uint32_t> BrowserPlayHost::pageSeed() {
    const double seed = pageFixedSeed();
    // Covers the page's -1 for no seed. The range is tested before the cast because converting an
    // out-of-range double to an integer is undefined; a fraction such as 7.9 becomes 7.
    if (seed < 0 || seed >= static_cast<double>(kSeedLimit)) return std::nullopt;
    return static_cast<uint32_t>(seed);
}

replay::GameSeed BrowserPlayHost::seedFor(const replay::GameStart& start) {
    replay::GameSeed game;
    // Comes first so that a game on a fixed seed uses up none of the page's tickets.
    if (_fixedSeed) {
        game.seed = *_fixedSeed;
        game.unranked = "fixed seed";
    } else if (std::optional<replay::GameSeed> ticket = ticketFromPage(start)) {
        game = *ticket;
    } else {
        game.seed = localSeed();
        game.unranked = "offline";
    }
    Json::Value told(Json::objectValue);
    told["mode"] = start.mode;
    told["skill"] = start.skill;
    told["seed"] = Json::UInt(game.seed);
    told["ticket"] = game.ticket;
    told["unranked"] = game.unranked;
    // The page parses the text during the call, so the temporary string lives long enough.
    pageGameStarted(compact(told).c_str());
    return game;
}

std::string BrowserPlayHost::playerName() const {
    return takePageString(pagePlayerName());
}

std::string BrowserPlayHost::outboxPath(const replay::RecordedGame& game) {
    char name[96];
    // Mode 1 and skill 2 give a name like "game-1700000000000-1-2-1.replay". The counter separates
    // games recorded within one millisecond; it restarts with each host object, where the time
    // tells them apart. The longest possible name has 67 characters, so the buffer never cuts it.
    std::snprintf(name, sizeof name, "game-%lld-%d-%d-%u.replay",
                  static_cast<long long>(engine::Clock::nowMillis()), game.mode, game.skill, ++_recorded);
    return desktop::joinPath(_outboxDir, name);
}

void BrowserPlayHost::onGameRecorded(const replay::RecordedGame& game) {
    std::string path;
    if (!game.ticket.empty()) {
        path = outboxPath(game);
        // The saves' folder is in IndexedDB before the next frame: a reload from here on keeps it.
        if (!desktop::ensurePrivateDirectory(_outboxDir) || !desktop::writeTextFile(path, game.replay)) {
            engine::log("web: the ranked game's replay could not be kept; it is sent once, now");
            // An empty path beside a ticket tells the page that no file exists; the replay itself
            // still reaches it in the JSON below.
            path.clear();
        }
    }
    Json::Value told(Json::objectValue);
    told["mode"] = game.mode;
    told["skill"] = game.skill;
    told["claimed"] = Json::Int64(game.claimed);
    told["ticket"] = game.ticket;
    told["replay"] = game.replay;
    pageGameRecorded(compact(told).c_str(), path.c_str());
}

}  // namespace web
