#pragma once

#include <set>
#include <string>

#include "service/Clock.h"
#include "service/Envelope.h"
#include "service/HttpMessages.h"
#include "service/Leaderboard.h"
#include "service/ReplayHeader.h"

namespace service {

// What the leaderboard's answers depend on besides the database.
struct LeaderboardSettings {
    std::string ticketSecret;  // a secret: never logged, never answered
    int ticketLifeSeconds = 900;
    // How long past its ticket's life a finished game may still arrive (a game kept while
    // offline), and how much a game's frames may outrun the time since its ticket.
    int submitGraceSeconds = 3600;
    int clockSlackSeconds = 120;
    int ticketsPerMinute = 30;
    int framesPerSecond = 60;
    int64_t maxFrames = 1000000;
    std::set<int64_t> rulesVersions = {1, 2};
    bool watchLinks = false;  // the web root is served too, so /?replay=… plays in the browser
};

// An answer of the leaderboard's paths: the envelope, or a page or a replay as it is.
struct LeaderboardAnswer {
    Reply reply;
    std::string contentType;  // "" for the envelope
    std::string body;
};

// The leaderboard's paths: tickets, players, submissions, the boards, replays and the page.
// Safe to call from many threads.
class LeaderboardRouter {
public:
    LeaderboardRouter(LeaderboardSettings settings, ServiceStore& store, Clock clock);

    LeaderboardAnswer handle(const HttpRequest& request);

    // Whether the path part of a target is one of the leaderboard's.
    static bool knowsPath(const std::string& target);
    // The path part as the log may show it (ids kept, since they are numbers).
    static std::string loggablePath(const std::string& target);
    // The methods a path takes, for the Allow header of a 405.
    static std::string allowedMethods(const std::string& target);
    static constexpr const char* kSubmitPath = "/leaderboard/submit";

private:
    Reply ticket(const HttpRequest& request);
    Reply players(const HttpRequest& request);
    Reply submit(const HttpRequest& request);
    Reply submission(const std::string& id);
    Reply board(const std::string& queryText);
    LeaderboardAnswer replay(const std::string& id);
    LeaderboardAnswer page();
    std::string checkedClaim(const ReplayHeader& header, int64_t now, std::string& ticketId);

    LeaderboardSettings _settings;
    Leaderboard _board;
    Clock _clock;
};

}  // namespace service
