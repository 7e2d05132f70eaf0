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
    };
}

int64_t asInteger(const Database::Value& value) {
    const auto* number = std::get_if<int64_t>(&value);
    return number ? *number : 0;
}

std::string asText(const Database::Value& value) {
    const auto* text = std::get_if<std::string>(&value);
    return text ? *text : std::string();
}

}  // namespace service
