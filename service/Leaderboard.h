#pragma once

#include <optional>
#include <string>

#include "service/LeaderboardRecords.h"
#include "service/ServiceStore.h"

namespace service {

// The leaderboard's records on either store, in one set of statements. Every call is one unit of
// work on the database (a transaction where it reads and then writes); nullopt or false with
// `failure` set on a database error.
class Leaderboard {
public:
    explicit Leaderboard(ServiceStore& store) : _store(store) {}

    // Keeps a new ticket and voids the device's open one for the same mode and skill. False with no
    // failure when the device asked for more than `perMinute` tickets in the last minute.
    std::optional<bool> issueTicket(const TicketRecord& ticket, int perMinute, StoreFailure& failure);

    // Queues the submission, using its ticket up; or records it refused. A resend of a file already
    // taken with the same ticket is answered with that job; another file on a used ticket is
    // refused as reused. The job's status as answered.
    std::optional<SubmissionStatus> submit(const NewSubmission& submission, StoreFailure& failure);
    std::optional<SubmissionStatus> status(int64_t id, StoreFailure& failure);
    // The replay of an accepted game; "" when there is none.
    std::optional<std::string> replay(int64_t id, StoreFailure& failure);

    // The oldest queued job that no verifier holds (or whose holder's lease ran out), leased to
    // the caller until `leaseUntil`. A job taken more than `maxAttempts` times is rejected instead.
    std::optional<std::optional<VerifierJob>> takeJob(int64_t now, int64_t leaseUntil, int maxAttempts,
                                                      StoreFailure& failure);
    // Records the verdict of a job, and the board entry of an accepted game; only while the lease
    // is still the caller's. False (no failure) when it was not: another verifier has the job.
    std::optional<bool> finishJob(const VerifierJob& job, bool accepted, const std::string& reason,
                                  int64_t now, StoreFailure& failure);

    std::optional<BoardPage> page(int board, int limit, int offset, StoreFailure& failure);
    // The device's rank and best on a board; nullopt inside when it has no entry.
    std::optional<std::optional<PlayerStanding>> standing(int board, const std::string& deviceId,
                                                          StoreFailure& failure);

    // Binds `name` to the device. `bearerHash` is the hash of the token the request showed ("" for
    // none); `newTokenHash` that of the token a new player gets.
    std::optional<PlayerOutcome> registerPlayer(const std::string& deviceId, const std::string& name,
                                                const std::string& bearerHash,
                                                const std::string& newTokenHash, int64_t now,
                                                StoreFailure& failure);
    // The device's player's name when `bearerHash` is its token's; "" otherwise.
    std::optional<std::string> playerOf(const std::string& deviceId, const std::string& bearerHash,
                                        StoreFailure& failure);

    // Whether the board's order puts a lower key first: Classic ranks by the negated score.
    static int64_t rankKey(int board, int64_t score) { return board == 0 ? -score : score; }

private:
    ServiceStore& _store;
};

// A name's key: folded to lower case, so that names differing only in case are one name.
std::string nameKey(const std::string& name);

}  // namespace service
