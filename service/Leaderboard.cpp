/*
 * Keeps the score boards in SQL, from a ticket to a ranked entry. A ticket issued to a device is
 * spent by submit, which queues the replay; a verifier leases it with takeJob and gives its
 * verdict with finishJob, and an accepted game reaches the board through keepBest if it beats the
 * device's entry. The methods run their SQL in the store's withSession: a lambda returning false
 * reports a database failure, which the caller sees as nullopt, while refusals come back as
 * ordinary values. board_entries, board_totals and board_counts describe the same entries, so they
 * must change together.
 */
#include "service/Leaderboard.h"

#include <openssl/crypto.h>
#include <openssl/rand.h>

#include <algorithm>
#include <cctype>
#include <tuple>

#include "service/SqlSession.h"
#include "service/StoreSchema.h"

namespace service {
namespace {

using Rows = std::vector<SqlSession::Row>;

// Lowest key first, ties going to the earlier acceptance and then the lower submission id.
// rankOfEntry compares ties by the same two columns; if the two differed, a page and a player's
// standing would show different ranks for one entry.
const char* const kBoardOrder = " ORDER BY e.rank_key, e.accepted_at, e.submission_id";

// Sixteen random bytes as 32 hexadecimal digits, the high half of each byte first: 0xA7 becomes
// "a7". Empty when OpenSSL has no random bytes to give, which takeJob treats as a failure.
std::string randomToken() {
    unsigned char bytes[16];
    if (RAND_bytes(bytes, sizeof bytes) != 1) return {};
    static constexpr char kHex[] = "0123456789abcdef";
    std::string text;
    for (unsigned char byte : bytes) {
        text += kHex[byte >> 4];
        text += kHex[byte & 15];
    }
    return text;
}

// CRYPTO_memcmp takes the same time wherever the first difference lies. It needs equal lengths, so
// the sizes are compared first; an empty hash matches nothing, not even another empty one.
bool sameHash(const std::string& a, const std::string& b) {
    return a.size() == b.size() && !a.empty() && CRYPTO_memcmp(a.data(), b.data(), a.size()) == 0;
}

// A rank is one more than the entries before it. Those with a lower key are summed from the
// kept counts: whole slots of 2^20 keys before its own, slots of 2^10 keys before its own within
// that, then single keys before its own within that; those with its own key (ties) are counted
// on the board's index. So a rank reads a few thousand rows at most, whatever the board's size.
constexpr int kSlotShifts[] = {0, 10, 20};  // by level

// Key 3000000 is its own slot at level 0, slot 2929 at level 1 (3000000 / 1024, rounded down) and
// slot 2 at level 2.
int64_t slotOf(int64_t key, int level) {
    return key >> kSlotShifts[level];
}

// Gives 0 when the device has no entry on the board and nullopt when a query fails. For key
// 3000000 the three sums cover level 2 slots below 2 (keys under 2097152), level 1 slots 2048 to
// 2928 (keys up to 2999295) and level 0 slots 2999296 to 2999999. The ranges meet without gap or
// overlap, so each lower key is counted once.
std::optional<int64_t> rankOfEntry(SqlSession& session, int board, const std::string& deviceId) {
    const auto own = session.query(
        "SELECT rank_key, accepted_at, submission_id FROM board_entries WHERE board = $1 AND device_id = $2",
        {static_cast<int64_t>(board), deviceId});
    if (!own) return std::nullopt;
    if (own->empty()) return 0;
    const int64_t key = asInteger(own->front()[0]);
    const auto before = session.query(
        // PostgreSQL sums BIGINTs as NUMERIC: the total is cast back.
        "SELECT CAST((SELECT coalesce(sum(entries), 0) FROM board_counts WHERE board = $1 AND level = 2 AND "
        "slot < $2)"
        " + (SELECT coalesce(sum(entries), 0) FROM board_counts WHERE board = $1 AND level = 1"
        " AND slot >= $3 AND slot < $4)"
        " + (SELECT coalesce(sum(entries), 0) FROM board_counts WHERE board = $1 AND level = 0"
        " AND slot >= $5 AND slot < $6)"
        " + (SELECT count(*) FROM board_entries WHERE board = $1 AND rank_key = $6"
        " AND (accepted_at, submission_id) < ($7, $8)) AS BIGINT)",
        {static_cast<int64_t>(board), slotOf(key, 2), slotOf(key, 2) << 10, slotOf(key, 1),
         slotOf(key, 1) << 10, key, asInteger(own->front()[1]), asInteger(own->front()[2])});
    if (!before || before->empty()) return std::nullopt;
    return asInteger(before->front().front()) + 1;
}

// The kept counts follow an entry that comes (+1) or goes (-1); the rows are changed in one
// order, so that two verifiers' transactions never wait on each other's rows crosswise.
bool countKeys(SqlSession& session, int64_t board, std::vector<std::pair<int64_t, int>> keys) {
    // A key touches one row at each of the three levels, so replacing an entry makes six changes.
    // Moving from key 3000000 to 2999500 takes and gives one in slot 2 of level 2 and in slot 2929
    // of level 1, which leaves those counts as they were; only the level 0 rows end up different.
    std::vector<std::tuple<int, int64_t, int>> changes;
    for (const auto& [key, delta] : keys)
        for (int level = 2; level >= 0; --level) changes.emplace_back(level, slotOf(key, level), delta);
    std::sort(changes.begin(), changes.end());
    for (const auto& [level, slot, delta] : changes) {
        if (!session.execute(
                "INSERT INTO board_counts (board, level, slot, entries) VALUES ($1, $2, $3, $4)"
                " ON CONFLICT (board, level, slot) DO UPDATE SET entries = board_counts.entries + $4",
                {board, static_cast<int64_t>(level), slot, static_cast<int64_t>(delta)}))
            return false;
    }
    return true;
}

// A nullopt has two meanings that `ok` tells apart: false is a database failure, true means that
// no submission has this id.
std::optional<SubmissionStatus> readStatus(SqlSession& session, int64_t id, bool& ok) {
    ok = false;
    const auto rows = session.query(
        "SELECT id, state, reason, board, claimed, skill, device_id FROM submissions WHERE id = $1", {id});
    if (!rows) return std::nullopt;
    ok = true;
    if (rows->empty()) return std::nullopt;
    const SqlSession::Row& row = rows->front();
    SubmissionStatus status;
    status.id = asInteger(row[0]);
    status.state = asText(row[1]);
    status.reason = asText(row[2]);
    status.board = static_cast<int>(asInteger(row[3]));
    status.score = asInteger(row[4]);
    status.skill = static_cast<int>(asInteger(row[5]));
    // The rank is looked up by device, so it is that of the device's best game on the board, which
    // need not be this submission.
    if (status.state == "accepted") {
        const auto rank = rankOfEntry(session, status.board, asText(row[6]));
        if (!rank) {
            ok = false;
            return std::nullopt;
        }
        status.rank = *rank;
    }
    return status;
}

// An empty reason queues the submission; any other stores it as rejected, without its body and
// with a null ticket. The null matters: submit finds earlier submissions by ticket id, and a
// rejected row holding the ticket could be taken for the one that spent it.
std::optional<int64_t> insertSubmission(SqlSession& session, const NewSubmission& s,
                                        const std::string& reason) {
    const bool queued = reason.empty();
    const auto rows = session.query(
        "INSERT INTO submissions (ticket_id, body_hash, body, device_id, board, skill, claimed, frames, "
        "state,"
        " reason, submitted_at, attempts) VALUES ($1, $2, $3, $4, $5, $6, $7, $8, $9, $10, $11, 0) RETURNING "
        "id",
        {queued ? SqlSession::Value(s.ticketId) : SqlSession::Value(nullptr), s.bodyHash,
         queued ? s.body : std::string(), s.deviceId, static_cast<int64_t>(s.board),
         static_cast<int64_t>(s.skill), s.claimed, s.frames, std::string(queued ? "queued" : "rejected"),
         reason, s.now});
    if (!rows || rows->empty()) return std::nullopt;
    return asInteger(rows->front().front());
}

// Why an unspent ticket could not be used: it was used, replaced by a newer one, or is unknown.
std::optional<std::string> ticketRefusal(SqlSession& session, const NewSubmission& s) {
    // One statement both checks and spends the ticket, so of two submissions racing with the same
    // ticket only one changes a row. The empty text returned next means that the ticket is now
    // spent; nullopt is a database failure.
    const auto used = session.execute(
        "UPDATE tickets SET state = 'used' WHERE id = $1 AND device_id = $2 AND state = 'open'",
        {s.ticketId, s.deviceId});
    if (!used) return std::nullopt;
    if (*used == 1) return std::string();
    const auto rows = session.query("SELECT state FROM tickets WHERE id = $1", {s.ticketId});
    if (!rows) return std::nullopt;
    if (rows->empty()) return std::string("bad ticket");
    return std::string(asText(rows->front().front()) == "void" ? "replaced ticket" : "reused ticket");
}

// Puts an accepted submission on its board if it beats the device's entry there. Returns true also
// when the old entry stays, and false only for a failure, which makes finishJob fail with it.
bool keepBest(SqlSession& session, int64_t id, int64_t now) {
    const auto rows =
        session.query("SELECT device_id, board, claimed, skill FROM submissions WHERE id = $1", {id});
    if (!rows || rows->empty()) return false;
    const SqlSession::Row& row = rows->front();
    const std::string device = asText(row[0]);
    const int64_t board = asInteger(row[1]), score = asInteger(row[2]), skill = asInteger(row[3]);
    const int64_t key = Leaderboard::rankKey(static_cast<int>(board), score);
    // Where the database locks rows, the entry read stays locked until it is replaced; otherwise
    // another verifier could store a better game between the read and the update, and this one
    // would overwrite it.
    const std::string lock = session.locksRows() ? " FOR UPDATE" : "";
    // Twice at most: a first entry of the device's made by another verifier meanwhile is then found.
    for (int attempt = 0; attempt < 2; ++attempt) {
        const auto held = session.query(
            "SELECT rank_key FROM board_entries WHERE board = $1 AND device_id = $2" + lock, {board, device});
        if (!held) return false;
        if (held->empty()) {
            const auto inserted = session.execute(
                "INSERT INTO board_entries (board, device_id, rank_key, score, skill, submission_id, "
                "accepted_at)"
                " VALUES ($1, $2, $3, $4, $5, $6, $7) ON CONFLICT (board, device_id) DO NOTHING",
                {board, device, key, score, skill, id, now});
            if (!inserted) return false;
            if (*inserted == 0) continue;
            // Only a device's first entry on a board raises the total; the replacement further
            // down leaves it alone.
            return session.execute("UPDATE board_totals SET entries = entries + 1 WHERE board = $1",
                                   {board}) &&
                   countKeys(session, board, {{key, 1}});
        }
        const int64_t old = asInteger(held->front().front());
        // Lower keys are better: with 500 held, 500 and 501 change nothing and 499 replaces it.
        if (old <= key) return true;  // not better; an equal one keeps the earlier game
        // The counts need the old key as well as the new one: without the -1 the device would be
        // counted twice, and ranks below it would come out too high.
        return session.execute(
                   "UPDATE board_entries SET rank_key = $3, score = $4, skill = $5, submission_id = $6,"
                   " accepted_at = $7 WHERE board = $1 AND device_id = $2",
                   {board, device, key, score, skill, id, now}) &&
               countKeys(session, board, {{old, -1}, {key, 1}});
    }
    // Both inserts met an entry that the read before them did not find; that counts as a failure.
    return false;
}

}  // namespace

// Folds case byte by byte, so "Ann" and "ANN" share the key "ann". registerPlayer stores and
// compares this key, which makes names differing only in such letters one name. The cast keeps
// bytes above 127 from reaching tolower as negative numbers.
std::string nameKey(const std::string& name) {
    std::string key = name;
    for (char& c : key) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return key;
}

// True when the ticket was stored, false when the device is over its rate, nullopt when the
// database failed. Open tickets of the same device, mode and skill are voided before the new one
// goes in, so a device starting again holds one open ticket for that pair. Used and void ones are
// deleted once they are a day (86400 seconds) past their expiry.
std::optional<bool> Leaderboard::issueTicket(const TicketRecord& t, int perMinute, StoreFailure& failure) {
    bool issued = false;
    const bool done = _store.withSession(true, failure, [&](SqlSession& session) {
        // Tickets of every state count towards the rate, so voiding one does not win back its
        // place. One issued exactly 60 seconds ago no longer counts.
        const auto recent =
            session.query("SELECT count(*) FROM tickets WHERE device_id = $1 AND issued_at > $2",
                          {t.deviceId, t.issuedAt - 60});
        if (!recent) return false;
        // Returning true with `issued` still false reports a refusal rather than a failure. With
        // perMinute at 5, a fifth ticket passes because four are found, and a sixth is refused.
        if (!recent->empty() && asInteger(recent->front().front()) >= perMinute) return true;
        // Spent and voided tickets of the past are not needed again: a used one's submission keeps it.
        if (!session.execute(
                "DELETE FROM tickets WHERE device_id = $1 AND state <> 'open' AND expires_at < $2",
                {t.deviceId, t.issuedAt - 86400}) ||
            !session.execute(
                "UPDATE tickets SET state = 'void' WHERE device_id = $1 AND mode = $2 AND skill = $3"
                " AND state = 'open'",
                {t.deviceId, static_cast<int64_t>(t.mode), static_cast<int64_t>(t.skill)}))
            return false;
        issued = session
                     .execute(
                         "INSERT INTO tickets (id, device_id, mode, skill, seed, issued_at, expires_at, "
                         "player, state)"
                         " VALUES ($1, $2, $3, $4, $5, $6, $7, $8, 'open')",
                         {t.id, t.deviceId, static_cast<int64_t>(t.mode), static_cast<int64_t>(t.skill),
                          t.seed, t.issuedAt, t.expiresAt, t.player})
                     .has_value();
        return issued;
    });
    if (!done) return std::nullopt;
    return issued;
}

// A reason already set by the caller skips the ticket altogether, leaving it unspent, and the
// submission is stored as rejected. Otherwise the ticket decides between queued and rejected.
// Either way the answer carries the id of a stored row.
std::optional<SubmissionStatus> Leaderboard::submit(const NewSubmission& s, StoreFailure& failure) {
    std::optional<SubmissionStatus> answer;
    const bool done = _store.withSession(true, failure, [&](SqlSession& session) {
        std::string reason = s.reason;
        if (reason.empty()) {
            // This lookup must come before ticketRefusal: a game sent again after a lost answer
            // has a ticket already marked used, and would be rejected as reused. The same body
            // hash gives back the first submission's current status and stores nothing; another
            // body under that ticket is a reuse.
            const auto earlier =
                session.query("SELECT id, body_hash FROM submissions WHERE ticket_id = $1", {s.ticketId});
            if (!earlier) return false;
            if (!earlier->empty()) {
                if (sameHash(asText(earlier->front()[1]), s.bodyHash)) {
                    bool ok = false;
                    answer = readStatus(session, asInteger(earlier->front()[0]), ok);
                    return ok;
                }
                reason = "reused ticket";
            } else {
                // Spending the ticket and inserting the row share one write session, as a spent
                // ticket without its submission would leave the player unable to send the game.
                const auto refused = ticketRefusal(session, s);
                if (!refused) return false;
                reason = *refused;
            }
        }
        const auto id = insertSubmission(session, s, reason);
        if (!id) return false;
        answer = SubmissionStatus{
            *id, reason.empty() ? "queued" : "rejected", reason, s.board, s.claimed, s.skill, std::nullopt};
        return true;
    });
    if (!done) return std::nullopt;
    return answer;
}

// An unknown id is answered with an empty status, so that nullopt is left to mean a database
// failure alone.
std::optional<SubmissionStatus> Leaderboard::status(int64_t id, StoreFailure& failure) {
    std::optional<SubmissionStatus> answer;
    const bool done = _store.withSession(false, failure, [&](SqlSession& session) {
        bool ok = false;
        answer = readStatus(session, id, ok);
        return ok;
    });
    if (!done) return std::nullopt;
    if (!answer) answer = SubmissionStatus{};  // id 0: none
    return answer;
}

// Gives the empty text for an id that is unknown or not accepted; nullopt means a database
// failure.
std::optional<std::string> Leaderboard::replay(int64_t id, StoreFailure& failure) {
    std::string body;
    const bool done = _store.withSession(false, failure, [&](SqlSession& session) {
        const auto rows =
            session.query("SELECT body FROM submissions WHERE id = $1 AND state = 'accepted'", {id});
        if (!rows) return false;
        if (!rows->empty()) body = asText(rows->front().front());
        return true;
    });
    if (!done) return std::nullopt;
    return body;
}

// The outer nullopt is a database failure, an empty inner one means there is no job to hand out.
// The lowest id goes first. A lease that ran out makes its job available again, which is how the
// work of a verifier that died is picked up: a lease until 1000 still holds at 1000 and is open to
// others at 1001.
std::optional<std::optional<VerifierJob>> Leaderboard::takeJob(int64_t now, int64_t leaseUntil,
                                                               int maxAttempts, StoreFailure& failure) {
    // A read first: idle verifiers asking every moment take no write lock for an empty queue.
    bool waiting = false;
    if (!_store.withSession(false, failure, [&](SqlSession& session) {
            const auto rows = session.query(
                "SELECT 1 FROM submissions WHERE state = 'queued'"
                " AND (lease_until IS NULL OR lease_until < $1) LIMIT 1",
                {now});
            waiting = rows && !rows->empty();
            return rows.has_value();
        }))
        return std::nullopt;
    std::optional<VerifierJob> job;
    if (!waiting) return job;
    const bool done = _store.withSession(true, failure, [&](SqlSession& session) {
        // Cleared inside the lambda so that a second run of it cannot keep the job of the first.
        job.reset();
        // SKIP LOCKED makes verifiers asking at the same moment pass over each other's row and
        // take different jobs instead of waiting.
        const std::string pick = std::string("SELECT id FROM submissions WHERE state = 'queued'") +
                                 " AND (lease_until IS NULL OR lease_until < $3) ORDER BY id LIMIT 1" +
                                 (session.locksRows() ? " FOR UPDATE SKIP LOCKED" : "");
        // Each lease gets a new token, which replaces the previous holder's and so shuts out its
        // late verdict in finishJob.
        const std::string token = randomToken();
        if (token.empty()) return false;
        const auto rows = session.query(
            "UPDATE submissions SET lease_token = $1, lease_until = $2, attempts = attempts + 1"
            " WHERE id = (" +
                pick + ") RETURNING id, body, attempts",
            {token, leaseUntil, now});
        if (!rows) return false;
        // Another verifier took the last job since the first read: nothing to do, and no failure.
        if (rows->empty()) return true;
        VerifierJob taken{asInteger(rows->front()[0]), token, asText(rows->front()[1]),
                          static_cast<int>(asInteger(rows->front()[2]))};
        // The update has already counted this attempt: with maxAttempts at 3 the third lease is
        // still handed out and the fourth rejects the submission. That call returns no job even if
        // others wait; the next call finds them.
        if (taken.attempts <= maxAttempts) {
            job = std::move(taken);
            return true;
        }
        // Its verifiers kept dying on it: the replay is the likelier culprit than every machine.
        return session
            .execute(
                "UPDATE submissions SET state = 'rejected', reason = 'verification kept failing', body = '',"
                " lease_until = NULL, finished_at = $2 WHERE id = $1",
                {taken.id, now})
            .has_value();
    });
    if (!done) return std::nullopt;
    return job;
}

// Returns false when the job is no longer this verifier's, because it is finished or was leased
// again under another token; nothing is changed then. The token decides, not the clock: a verdict
// after the lease ran out still counts if nobody has taken the job since. A rejected replay loses
// its body, an accepted one keeps it for replay().
std::optional<bool> Leaderboard::finishJob(const VerifierJob& job, bool accepted, const std::string& reason,
                                           int64_t now, StoreFailure& failure) {
    bool mine = false;
    const bool done = _store.withSession(true, failure, [&](SqlSession& session) {
        const auto changed = session.execute(
            "UPDATE submissions SET state = $2, reason = $3, finished_at = $4, lease_until = NULL,"
            " body = CASE WHEN $2 = 'accepted' THEN body ELSE '' END"
            " WHERE id = $1 AND state = 'queued' AND lease_token = $5",
            {job.id, std::string(accepted ? "accepted" : "rejected"), accepted ? std::string() : reason, now,
             job.leaseToken});
        if (!changed) return false;
        mine = *changed == 1;
        // The board is updated in the same session that marks the submission accepted, so a
        // failure in keepBest fails the verdict as a whole.
        return !mine || !accepted || keepBest(session, job.id, now);
    });
    if (!done) return std::nullopt;
    return mine;
}

// Reads one stretch of a board in kBoardOrder. The left join keeps entries whose device has no
// player record; they appear under the anonymous name.
std::optional<BoardPage> Leaderboard::page(int board, int limit, int offset, StoreFailure& failure) {
    BoardPage page;
    page.board = board;
    const bool done = _store.withSession(false, failure, [&](SqlSession& session) {
        // Without this, a second run of the lambda would append the rows to those of the first.
        page.entries.clear();
        const auto total =
            session.query("SELECT entries FROM board_totals WHERE board = $1", {static_cast<int64_t>(board)});
        const auto rows = session.query(
            std::string("SELECT e.score, e.skill, e.submission_id, p.name FROM board_entries e"
                        " LEFT JOIN players p ON p.device_id = e.device_id WHERE e.board = $1") +
                kBoardOrder + " LIMIT $2 OFFSET $3",
            {static_cast<int64_t>(board), static_cast<int64_t>(limit), static_cast<int64_t>(offset)});
        if (!total || !rows) return false;
        page.total = total->empty() ? 0 : asInteger(total->front().front());
        // Ranks follow from the position alone: with an offset of 20 the first row is raised to 21
        // before it is stored.
        int64_t rank = offset;
        for (const SqlSession::Row& row : *rows) {
            const std::string name = asText(row[3]);
            page.entries.push_back({++rank, name.empty() ? kAnonymousName : name, asInteger(row[0]),
                                    static_cast<int>(asInteger(row[1])), asInteger(row[2])});
        }
        return true;
    });
    if (!done) return std::nullopt;
    return page;
}

// The inner optional is empty when the device has no entry on this board; the outer one is empty
// when the database failed.
std::optional<std::optional<PlayerStanding>> Leaderboard::standing(int board, const std::string& deviceId,
                                                                   StoreFailure& failure) {
    std::optional<PlayerStanding> found;
    const bool done = _store.withSession(false, failure, [&](SqlSession& session) {
        found.reset();
        const auto rows = session.query(
            "SELECT e.score, p.name FROM board_entries e LEFT JOIN players p ON p.device_id = e.device_id"
            " WHERE e.board = $1 AND e.device_id = $2",
            {static_cast<int64_t>(board), deviceId});
        if (!rows) return false;
        if (rows->empty()) return true;
        const auto rank = rankOfEntry(session, board, deviceId);
        if (!rank) return false;
        const std::string name = asText(rows->front()[1]);
        found = PlayerStanding{*rank, asInteger(rows->front()[0]), name.empty() ? kAnonymousName : name};
        return true;
    });
    if (!done) return std::nullopt;
    return found;
}

// A device without a record is created with newTokenHash. A known one must show the token it was
// given, and then only its name changes: the stored hash stays, and newTokenHash goes unused.
std::optional<PlayerOutcome> Leaderboard::registerPlayer(const std::string& deviceId, const std::string& name,
                                                         const std::string& bearerHash,
                                                         const std::string& newTokenHash, int64_t now,
                                                         StoreFailure& failure) {
    PlayerOutcome outcome = PlayerOutcome::TAKEN;
    const std::string key = nameKey(name);
    const bool done = _store.withSession(true, failure, [&](SqlSession& session) {
        const auto own = session.query("SELECT token_hash FROM players WHERE device_id = $1", {deviceId});
        if (!own) return false;
        if (own->empty()) {
            // The key is unique: of two devices racing for a name, one inserts.
            const auto inserted = session.execute(
                "INSERT INTO players (device_id, name, name_key, token_hash, created_at, renamed_at)"
                " VALUES ($1, $2, $3, $4, $5, $5) ON CONFLICT DO NOTHING",
                {deviceId, name, key, newTokenHash, now});
            if (!inserted) return false;
            // No row inserted means that a unique value was already held, which is answered as
            // TAKEN.
            outcome = *inserted == 1 ? PlayerOutcome::CREATED : PlayerOutcome::TAKEN;
            return true;
        }
        // Checked before the name is looked up, so a caller with the wrong token gets the same
        // answer whether or not the name is free.
        if (!sameHash(asText(own->front().front()), bearerHash)) {
            outcome = PlayerOutcome::UNAUTHORIZED;
            return true;
        }
        const auto holder = session.query("SELECT device_id FROM players WHERE name_key = $1", {key});
        if (!holder) return false;
        // The device's own record does not block it, so a player may go from "ann" to "Ann" though
        // both have the same key.
        if (!holder->empty() && asText(holder->front().front()) != deviceId) {
            outcome = PlayerOutcome::TAKEN;
            return true;
        }
        // The condition tests the name again within the update, as another device may have taken
        // it since the query above; no row changed then means TAKEN.
        const auto renamed = session.execute(
            "UPDATE players SET name = $2, name_key = $3, renamed_at = $4 WHERE device_id = $1 AND NOT EXISTS"
            " (SELECT 1 FROM players other WHERE other.name_key = $3 AND other.device_id <> $1)",
            {deviceId, name, key, now});
        if (!renamed) return false;
        outcome = *renamed == 1 ? PlayerOutcome::RENAMED : PlayerOutcome::TAKEN;
        return true;
    });
    if (!done) return std::nullopt;
    return outcome;
}

// An unknown device and a wrong token both give the empty name, so the caller cannot tell them
// apart; nullopt means a database failure.
std::optional<std::string> Leaderboard::playerOf(const std::string& deviceId, const std::string& bearerHash,
                                                 StoreFailure& failure) {
    std::string name;
    const bool done = _store.withSession(false, failure, [&](SqlSession& session) {
        const auto rows =
            session.query("SELECT name, token_hash FROM players WHERE device_id = $1", {deviceId});
        if (!rows) return false;
        if (!rows->empty() && sameHash(asText(rows->front()[1]), bearerHash)) name = asText(rows->front()[0]);
        return true;
    });
    if (!done) return std::nullopt;
    return name;
}

}  // namespace service
