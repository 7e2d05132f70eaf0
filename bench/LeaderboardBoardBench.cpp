// The boards' reads at size: fills an empty PostgreSQL database (or a SQLite file) with N board
// entries, each a player with a name, then times GET /leaderboard's answers as the service makes
// them (the router on the store, no sockets): the top 100, and the top 10 with one random
// player's rank. Prints p50 and p99 of each; exits 1 when the answers are wrong.
//   bench_leaderboard_board --db URL|FILE [--entries N] [--queries Q]
#include <json/json.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "service/AccessLog.h"
#include "service/DatabaseName.h"
#include "service/LeaderboardRouter.h"
#include "service/PostgresConnection.h"
#include "service/ServiceStore.h"
#include "service/SqlSession.h"

namespace {

using SteadyClock = std::chrono::steady_clock;

// Both counts must be at least 1, which main checks: the random player is drawn modulo entries,
// and percentile needs at least one timing.
struct Options {
    std::string database;
    long entries = 1000000;
    int queries = 2000;
};

// Player i's device id, with i in hex filling the first and last groups: 255 gives
// 000000ff-0000-4000-8000-0000000000ff. It must match the SQL expression in fill character for
// character, or main would ask for players the tables don't hold. The two agree while i fits in
// eight hex digits.
std::string deviceOf(long i) {
    char id[40];
    std::snprintf(id, sizeof id, "%08lx-0000-4000-8000-%012lx", i, i);
    return id;
}

// Every row made by the database itself in a few statements: a million inserts one by one
// would take longer than the whole measurement.
bool fill(service::ServiceStore& store, long entries, const std::string& database) {
    const bool postgres = service::isPostgresConnectionString(database);
    // Both forms give one row for each i from 1 to $1, the same range main draws its players from.
    const std::string series =
        postgres ? "SELECT i FROM generate_series(1, $1) AS s(i)"
                 : "WITH RECURSIVE s(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM s WHERE i < $1)"
                   " SELECT i FROM s";
    // The same id as deviceOf builds, in each database's own functions.
    const std::string device =
        postgres ? "lpad(to_hex(i), 8, '0') || '-0000-4000-8000-' || lpad(to_hex(i), 12, '0')"
                 : "printf('%08x-0000-4000-8000-%012x', i, i)";
    service::StoreFailure failure;
    const bool filled = store.withSession(true, failure, [&](service::SqlSession& session) {
        // The name 'Player ' || i is what main later expects back for the player it asked about.
        const auto players = session.execute(
            "INSERT INTO players (device_id, name, name_key, token_hash, created_at, renamed_at) SELECT " +
                device + ", 'Player ' || i, 'player ' || i, 'x', 0, 0 FROM (" + series + ") AS n",
            {static_cast<int64_t>(entries)});
        // Scores spread with many ties (a tenth of the players share each score).
        const auto rows = session.execute(
            "INSERT INTO board_entries (board, device_id, rank_key, score, skill, submission_id, "
            "accepted_at) SELECT 0, " +
                device +
                ", -((CAST(i AS BIGINT) * 7919) % ($1 / 10 + 1)), (CAST(i AS BIGINT) * 7919) % ($1 / 10 + "
                "1), 1 + i % 3, i, i FROM (" +
                series + ") AS n",
            {static_cast<int64_t>(entries)});
        bool counted = true;
        // Each level counts the entries in wider slots of rank_key: single keys, then runs of
        // 1024, then runs of 1048576. The shift rounds down for negative keys, so -7919 falls in
        // slot -8 at level 1 and slot -1 at level 2.
        const std::pair<int, const char*> levels[] = {
            {0, "rank_key"}, {1, "rank_key >> 10"}, {2, "rank_key >> 20"}};
        // Once one level fails, the && skips the statements for the rest.
        for (const auto& [level, slot] : levels) {
            counted = counted &&
                      session.execute("INSERT INTO board_counts (board, level, slot, entries) SELECT 0, " +
                                          std::to_string(level) + ", " + slot +
                                          ", count(*) FROM board_entries WHERE board = 0 GROUP BY " + slot,
                                      {});
        }
        // An UPDATE adds no row, so board 0 must already have its row in board_totals.
        const auto total = session.execute("UPDATE board_totals SET entries = $1 WHERE board = 0",
                                           {static_cast<int64_t>(entries)});
        return players && rows && total && counted;
    });
    if (!filled) std::fprintf(stderr, "fill failed: %s\n", failure.detail.c_str());
    if (!filled || !postgres) return filled;
    // Fresh statistics and visibility map, as autovacuum would have them on a live database.
    std::string error;
    // PostgreSQL refuses VACUUM inside a transaction block, and several statements sent as one
    // string count as one. So it gets its own connection after the filling session, with one call
    // for each statement.
    auto connection =
        service::PostgresConnection::open(database, service::PostgresTimeouts{}, nullptr, error);
    // The SET lasts for the connection, so it has to come before the vacuums it frees from the
    // time limit.
    const bool vacuumed = connection && connection->runScript("SET statement_timeout = 0") &&
                          connection->runScript("VACUUM ANALYZE board_entries") &&
                          connection->runScript("VACUUM ANALYZE players");
    if (!vacuumed)
        std::fprintf(stderr, "vacuum failed: %s\n",
                     connection ? connection->lastError().c_str() : error.c_str());
    return vacuumed;
}

// The rank as a plain count over the whole board: what the kept counts must add up to.
int64_t countedRank(service::ServiceStore& store, long player) {
    // Stays -1 when the query fails; the query's own result starts at 1, so the two can't be
    // confused.
    int64_t rank = -1;
    service::StoreFailure failure;
    store.withSession(false, failure, [&](service::SqlSession& session) {
        // Row values compare left to right, so equal keys fall back to accepted_at, then
        // submission_id. With 20 entries the modulus is 3 and players 1 and 4 both score 2: player
        // 1 has none before it and ranks 1, player 4 has one and ranks 2. A player without an
        // entry would also give 1, as the count is then 0.
        const auto rows = session.query(
            "SELECT count(*) + 1 FROM board_entries e, board_entries own WHERE own.board = 0 AND "
            "own.device_id = $1"
            " AND e.board = 0 AND (e.rank_key, e.accepted_at, e.submission_id)"
            " < (own.rank_key, own.accepted_at, own.submission_id)",
            {deviceOf(player)});
        if (rows && !rows->empty()) rank = std::get<int64_t>(rows->front().front());
        return rows.has_value();
    });
    return rank;
}

// Takes a copy because it sorts. The index is p * size cut to a whole number, so p = 0.5 of 2000
// values reads index 1000; the min keeps p = 1 inside the array. An empty vector would wrap size()
// - 1.
double percentile(std::vector<double> values, double p) {
    std::sort(values.begin(), values.end());
    return values[std::min(values.size() - 1, static_cast<size_t>(p * static_cast<double>(values.size())))];
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string name = argv[i], value = argv[i + 1];
        if (name == "--db")
            options.database = value;
        else if (name == "--entries")
            options.entries = std::atol(value.c_str());
        else if (name == "--queries")
            options.queries = std::atoi(value.c_str());
        else
            return std::fprintf(stderr, "unknown option %s\n", name.c_str()), 2;
    }
    // atol and atoi give 0 for text that isn't a number, so such values end here too.
    if (options.database.empty() || options.entries < 1 || options.queries < 1)
        return std::fprintf(stderr,
                            "usage: bench_leaderboard_board --db URL|FILE [--entries N] [--queries Q]\n"),
               2;
    std::string error;
    service::StoreOptions storeOptions;
    // Ten minutes for a statement, as each of fill's inserts writes a whole table at once.
    storeOptions.postgres.statement = std::chrono::milliseconds(600000);
    auto store = service::ServiceStore::open(options.database, error, storeOptions);
    if (!store) return std::fprintf(stderr, "%s\n", error.c_str()), 1;
    const auto filling = SteadyClock::now();
    if (!fill(*store, options.entries, options.database)) return 1;
    std::printf("filled %ld entries in %.1f s\n", options.entries,
                std::chrono::duration<double>(SteadyClock::now() - filling).count());

    service::LeaderboardSettings settings;
    settings.ticketSecret = std::string(40, 'b');
    service::LeaderboardRouter router(settings, *store, service::systemClock());
    // A fixed seed, so runs with the same number of entries ask for the same players in the same
    // order.
    std::mt19937_64 random(7);
    std::vector<double> top, rank;
    bool wrong = false;
    for (int q = 0; q < options.queries; ++q) {
        service::HttpRequest request;
        request.method = "GET";
        request.target = "/leaderboard?board=0&limit=100";
        auto started = SteadyClock::now();
        auto answer = router.handle(request);
        // The time is taken before the answer is checked, so the checks don't count towards it.
        top.push_back(std::chrono::duration<double, std::milli>(SteadyClock::now() - started).count());
        // A board smaller than the limit returns all it has: 30 entries must give 30 rows.
        wrong = wrong || answer.reply.data["entries"].size() !=
                             std::min<size_t>(100, static_cast<size_t>(options.entries));

        const long player = 1 + static_cast<long>(random() % static_cast<uint64_t>(options.entries));
        request.target = "/leaderboard?board=0&device=" + deviceOf(player);
        started = SteadyClock::now();
        answer = router.handle(request);
        rank.push_back(std::chrono::duration<double, std::milli>(SteadyClock::now() - started).count());
        // isObject goes first, so the name is looked up only in an answer that has a player.
        wrong = wrong || !answer.reply.data["player"].isObject() ||
                answer.reply.data["player"]["name"].asString() != "Player " + std::to_string(player);
        // Counting over the whole board is slow, so only each hundredth query is compared,
        // starting with the first: 20 of 2000. It runs outside the timed part.
        if (q % 100 == 0) {
            const int64_t counted = countedRank(*store, player);
            if (answer.reply.data["player"]["rank"].asInt64() != counted) {
                std::fprintf(stderr, "player %ld: rank %lld, counted %lld\n", player,
                             static_cast<long long>(answer.reply.data["player"]["rank"].asInt64()),
                             static_cast<long long>(counted));
                wrong = true;
            }
        }
    }
    std::printf("GET /leaderboard top 100:          p50 %.2f ms  p99 %.2f ms\n", percentile(top, 0.5),
                percentile(top, 0.99));
    std::printf("GET /leaderboard top 10 + a rank:  p50 %.2f ms  p99 %.2f ms\n", percentile(rank, 0.5),
                percentile(rank, 0.99));
    std::printf("  table row | %ld | %.2f | %.2f | %.2f | %.2f |\n", options.entries, percentile(top, 0.5),
                percentile(top, 0.99), percentile(rank, 0.5), percentile(rank, 0.99));
    if (wrong) std::fprintf(stderr, "wrong answers\n");
    // A wrong answer doesn't stop the run; the times are still printed and only the exit code
    // tells.
    return wrong ? 1 : 0;
}
