#include "service/StoreSchema.h"

namespace service {
namespace {

// The questions a new database starts with: an INSERT both dialects read alike.
const char* const kSeedQuestions = R"sql(
INSERT INTO questions (level, question, answers, correct) VALUES
    (1, 'How many eggs of one colour must touch to break?', '["Two","Three","Four","Five"]', 1),
    (1, 'What happens to eggs left without a hold on the grid?', '["They fall","They break","They turn into bombs","Nothing"]', 0),
    (2, 'Which period comes first?', '["Jurassic","Triassic","Cambrian","Cretaceous"]', 2),
    (2, 'What does hitting the Whirley pay?', '["Points","Gems","A new life","Nothing"]', 1),
    (3, 'Which period comes last?', '["Cretaceous","Jurassic","Triassic","Cambrian"]', 0),
    (3, 'How many scoring shots in a row set off the bolt?', '["Five","Seven","Nine","Twelve"]', 2);
)sql";

// Step 2: the day of a grant follows the zone a device was first seen in; devices already known
// keep the zone they last reported as theirs.
const char* const kFirstTimeZoneOfDevices = R"sql(
ALTER TABLE devices ADD COLUMN first_time_zone_minutes INTEGER;
UPDATE devices SET first_time_zone_minutes = time_zone_minutes;
)sql";

// Step 3: a grant keeps the claim that made it, so that the retry of a claim whose answer was
// lost is answered with its reward; and a table that only the health check writes, to find out
// whether writes work again.
std::string claimsAndHealth(const SqlDialect& dialect) {
    return std::string(R"sql(
ALTER TABLE daily_bonus_grants ADD COLUMN claim_id TEXT;
CREATE TABLE service_health (
    id INTEGER PRIMARY KEY,
    checked_at )sql") +
           dialect.timestamp + R"sql( NOT NULL
);
)sql";
}

// Step 4: the leaderboard. Tickets are used once; submissions are the verifiers' queue (a job is
// theirs while its lease runs, and a verdict counts only with the lease's token); each device has
// one entry per board, its best, ordered on one index; the totals are kept, not counted, and so
// are the entries per key at three widths, so that a rank is a sum of a few thousand rows at most.
std::string leaderboardTables(const SqlDialect& dialect) {
    const std::string time = dialect.timestamp;
    return R"sql(
CREATE TABLE players (
    device_id TEXT PRIMARY KEY,
    name TEXT NOT NULL,
    name_key TEXT NOT NULL UNIQUE,
    token_hash TEXT NOT NULL,
    created_at )sql" +
           time + R"sql( NOT NULL,
    renamed_at )sql" +
           time + R"sql( NOT NULL
);
CREATE TABLE tickets (
    id TEXT PRIMARY KEY,
    device_id TEXT NOT NULL,
    mode INTEGER NOT NULL,
    skill INTEGER NOT NULL,
    seed BIGINT NOT NULL,
    issued_at )sql" +
           time + R"sql( NOT NULL,
    expires_at )sql" +
           time + R"sql( NOT NULL,
    player TEXT NOT NULL,
    state TEXT NOT NULL
);
CREATE INDEX tickets_by_device ON tickets (device_id, issued_at);
CREATE TABLE submissions (
    id )sql" +
           dialect.serialId + R"sql(,
    ticket_id TEXT UNIQUE,
    body_hash TEXT NOT NULL,
    body TEXT NOT NULL,
    device_id TEXT NOT NULL,
    board INTEGER NOT NULL,
    skill INTEGER NOT NULL,
    claimed BIGINT NOT NULL,
    frames BIGINT NOT NULL,
    state TEXT NOT NULL,
    reason TEXT NOT NULL,
    submitted_at )sql" +
           time + R"sql( NOT NULL,
    lease_token TEXT,
    lease_until )sql" +
           time + R"sql(,
    attempts INTEGER NOT NULL,
    finished_at )sql" +
           time + R"sql(
);
CREATE INDEX submissions_queued ON submissions (id) WHERE state = 'queued';
CREATE TABLE board_entries (
    board INTEGER NOT NULL,
    device_id TEXT NOT NULL,
    rank_key BIGINT NOT NULL,
    score BIGINT NOT NULL,
    skill INTEGER NOT NULL,
    submission_id BIGINT NOT NULL,
    accepted_at )sql" +
           time + R"sql( NOT NULL,
    PRIMARY KEY (board, device_id)
);
CREATE INDEX board_order ON board_entries (board, rank_key, accepted_at, submission_id);
CREATE TABLE board_totals (
    board INTEGER PRIMARY KEY,
    entries BIGINT NOT NULL
);
INSERT INTO board_totals (board, entries) VALUES (0, 0), (1, 0);
CREATE TABLE board_counts (
    board INTEGER NOT NULL,
    level INTEGER NOT NULL,
    slot BIGINT NOT NULL,
    entries BIGINT NOT NULL,
    PRIMARY KEY (board, level, slot)
);
)sql";
}

std::string firstTables(const SqlDialect& dialect) {
    const std::string time = dialect.timestamp;
    return R"sql(
CREATE TABLE devices (
    device_id TEXT PRIMARY KEY,
    platform TEXT NOT NULL,
    app_version TEXT NOT NULL,
    build_version TEXT NOT NULL,
    os_name TEXT NOT NULL,
    device_name TEXT NOT NULL,
    jail_broken INTEGER NOT NULL,
    language TEXT NOT NULL,
    country TEXT NOT NULL,
    time_zone_minutes INTEGER NOT NULL,
    first_seen )sql" +
           time + R"sql( NOT NULL,
    last_seen )sql" +
           time + R"sql( NOT NULL
);
CREATE TABLE daily_bonus_grants (
    device_id TEXT NOT NULL,
    local_day TEXT NOT NULL,
    reward INTEGER NOT NULL,
    granted_at )sql" +
           time + R"sql( NOT NULL,
    PRIMARY KEY (device_id, local_day)
);
CREATE TABLE push_tokens (
    device_id TEXT PRIMARY KEY,
    token TEXT NOT NULL,
    updated_at )sql" +
           time + R"sql( NOT NULL
);
CREATE TABLE questions (
    id )sql" +
           dialect.questionId + R"sql(,
    level INTEGER NOT NULL,
    question TEXT NOT NULL,
    answers TEXT NOT NULL,
    correct INTEGER NOT NULL
);
CREATE INDEX questions_by_level ON questions (level);
)sql";
}

}  // namespace

std::vector<SchemaStep> schemaSteps(const SqlDialect& dialect) {
    return {
        {1, firstTables(dialect) + kSeedQuestions},
        {2, kFirstTimeZoneOfDevices},
        {3, claimsAndHealth(dialect)},
        {4, leaderboardTables(dialect)},
    };
}

// NULL or text reads as 0, so a caller that must tell a missing number from zero has to look at
// the variant itself.
int64_t asInteger(const Database::Value& value) {
    const auto* number = std::get_if<int64_t>(&value);
    return number ? *number : 0;
}

// A NULL or a number gives "", not the number's digits.
std::string asText(const Database::Value& value) {
    const auto* text = std::get_if<std::string>(&value);
    return text ? *text : std::string();
}

}  // namespace service
