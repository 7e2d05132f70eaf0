#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// What the leaderboard keeps: tickets, players, submissions and their verification, and the
// boards. Board 0 is Classic (higher score first), board 1 Time Trial (fewer milliseconds first).
namespace service {

struct TicketRecord {
    std::string id;  // random, the ticket's key
    std::string deviceId;
    int mode = 0;
    int skill = 2;
    int64_t seed = 0;
    int64_t issuedAt = 0;
    int64_t expiresAt = 0;
    std::string player;  // the signed-in player's name, or ""
};

// A submission as it enters the queue, or is refused at once.
struct NewSubmission {
    std::string ticketId;  // "" when the ticket did not check out: nothing is used up
    std::string bodyHash;  // hex SHA-256 of the replay: a resend of the same file is the same job
    std::string body;      // kept only while queued, and for accepted games
    std::string deviceId;
    int board = 0;
    int skill = 0;
    int64_t claimed = 0;
    int64_t frames = 0;
    std::string reason;  // "" to queue it; else refused with this reason
    int64_t now = 0;
};

struct SubmissionStatus {
    int64_t id = 0;
    std::string state;  // queued, accepted, rejected
    std::string reason;
    int board = 0;
    int64_t score = 0;
    int skill = 0;
    std::optional<int64_t> rank;  // the player's rank on the board, when accepted
};

// A job on loan to one verifier until `leaseUntil`; its verdict counts only with `leaseToken`.
struct VerifierJob {
    int64_t id = 0;
    std::string leaseToken;
    std::string body;
    int attempts = 0;  // this one included
};

struct BoardEntry {
    int64_t rank = 0;
    std::string name;
    int64_t score = 0;  // the score, or the milliseconds
    int skill = 0;
    int64_t replay = 0;  // the submission's id
};

struct BoardPage {
    int board = 0;
    int64_t total = 0;
    std::vector<BoardEntry> entries;
};

struct PlayerStanding {
    int64_t rank = 0;
    int64_t best = 0;
    std::string name;
};

enum class PlayerOutcome {
    CREATED,       // a new player, with a new token
    RENAMED,       // the device's player, by its token (the same name in another case too)
    TAKEN,         // another device holds the name
    UNAUTHORIZED,  // the device has a player and the token is not its
};

// The name shown for a game whose device never signed in.
inline constexpr const char* kAnonymousName = "Anonymous";

}  // namespace service
