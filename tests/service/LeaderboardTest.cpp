// The leaderboard on both stores: forgeries refused each with its reason, the verifiers' queue
// and leases, names bound to devices, and the boards' order.
#include <gtest/gtest.h>
#include <zlib.h>

#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <thread>

#include "LeaderboardTestSupport.h"
#include "PostgresTestServer.h"
#include "service/Leaderboard.h"
#include "service/LeaderboardRouter.h"
#include "service/ServiceStore.h"
#include "service/VerifierPool.h"

namespace service {
namespace {

using servicetest::dataOf;
using servicetest::deviceIdOf;
using servicetest::FakeGame;
using servicetest::get;
using servicetest::post;
using servicetest::replayText;
using servicetest::takeTicket;

constexpr int64_t kStart = 1800000000;
constexpr int64_t kMaxFrames = 100000;

class Place {
public:
    virtual ~Place() = default;
    virtual std::string database() = 0;
};
class SqlitePlace : public Place {
public:
    std::string database() override { return _dir.file("service.db"); }

private:
    servicetest::TempDir _dir;
};
class PostgresPlace : public Place {
public:
    std::string database() override { return _database.url(); }

private:
    servicetest::PostgresTestDatabase _database;
};

struct StoreKind {
    const char* name;
    std::function<std::unique_ptr<Place>()> make;
};
void PrintTo(const StoreKind& kind, std::ostream* out) {
    *out << kind.name;
}

std::string gzipped(const std::string& bytes) {
    z_stream stream{};
    deflateInit2(&stream, 9, Z_DEFLATED, 16 + MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
    std::string out(deflateBound(&stream, bytes.size()), '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
    stream.avail_in = static_cast<uInt>(bytes.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = static_cast<uInt>(out.size());
    deflate(&stream, Z_FINISH);
    out.resize(stream.total_out);
    deflateEnd(&stream);
    return out;
}

// One store, the router on a clock the test moves, and verifiers run one job at a time here.
class LeaderboardFixture {
public:
    explicit LeaderboardFixture(Place& place, VerifierCaps caps = {})
        : _log(LogLevel::ERROR, [](const std::string&) {}) {
        std::string error;
        store = ServiceStore::open(place.database(), error);
        EXPECT_TRUE(store) << error;
        LeaderboardSettings settings;
        settings.ticketSecret = servicetest::kTicketSecret;
        settings.maxFrames = kMaxFrames;
        Clock clock = [this] { return static_cast<std::time_t>(now.load()); };
        router = std::make_unique<LeaderboardRouter>(settings, *store, clock);
        VerifierOptions options;
        options.program = OVIVOLLEY_FAKE_VERIFIER;
        options.caps = caps;
        options.maxFrames = kMaxFrames;
        verifiers = std::make_unique<VerifierPool>(options, *store, _log, clock);
    }

    Json::Value submit(const std::string& body, const std::string& encoding = "") {
        HttpRequest request = post("/leaderboard/submit", body);
        if (!encoding.empty()) request.headers.emplace_back("Content-Encoding", encoding);
        const auto answer = router->handle(request);
        EXPECT_EQ(answer.reply.httpStatus, 200) << answer.reply.message;
        return dataOf(answer);
    }
    Json::Value status(const Json::Value& id) {
        return dataOf(router->handle(get("/leaderboard/submissions/" + std::to_string(id.asInt64()))));
    }
    void verifyAll() {
        while (verifiers->verifyOne()) {
        }
    }
    // Submitted, verified: its final state and reason.
    std::pair<std::string, std::string> judged(const std::string& body, const std::string& encoding = "") {
        const Json::Value queued = submit(body, encoding);
        verifyAll();
        const Json::Value final = status(queued["id"]);
        return {final["state"].asString(), final["reason"].asString()};
    }
    Json::Value board(const std::string& query) {
        const auto answer = router->handle(get("/leaderboard?" + query));
        EXPECT_EQ(answer.reply.httpStatus, 200) << answer.reply.message;
        return dataOf(answer);
    }

    std::atomic<int64_t> now{kStart};
    std::unique_ptr<ServiceStore> store;
    std::unique_ptr<LeaderboardRouter> router;
    std::unique_ptr<VerifierPool> verifiers;

private:
    AccessLog _log;
};

class LeaderboardContract : public ::testing::TestWithParam<StoreKind> {
protected:
    void SetUp() override {
        _place = GetParam().make();
        _fixture = std::make_unique<LeaderboardFixture>(*_place);
        ASSERT_TRUE(_fixture->store);
    }
    LeaderboardFixture& f() { return *_fixture; }
    FakeGame ticketed(const std::string& device, int mode = 0) {
        FakeGame game;
        game.device = deviceIdOf(device);
        game.mode = mode;
        EXPECT_TRUE(takeTicket(*f().router, game));
        return game;
    }
    std::unique_ptr<Place> _place;
    std::unique_ptr<LeaderboardFixture> _fixture;
};

TEST_P(LeaderboardContract, EachForgeryIsRefusedWithItsReason) {
    struct Case {
        const char* name;
        std::function<std::string(FakeGame&)> forge;  // the body sent
        const char* state;
        const char* reason;
        const char* encoding = "";
    };
    const Case cases[] = {
        {"genuine", [](FakeGame& g) { return replayText(g); }, "accepted", ""},
        {"genuine, gzipped", [](FakeGame& g) { return gzipped(replayText(g)); }, "accepted", "", "gzip"},
        // Rules 1 is a game kept in an outbox from before the pause on coming back: still ranked.
        {"genuine, of the newer rules",
         [](FakeGame& g) {
             g.rules = 2;
             return replayText(g);
         },
         "accepted", ""},
        {"a changed claim",
         [](FakeGame& g) {
             g.claimed += 1;
             return replayText(g);
         },
         "rejected", "different result"},
        {"a verifier that accepts another result",
         [](FakeGame& g) {
             g.name = "liar";
             g.result = g.claimed + 5;
             return replayText(g);
         },
         "rejected", "different result"},
        {"a bad signature",
         [](FakeGame& g) {
             g.ticket.back() = g.ticket.back() == 'A' ? 'B' : 'A';
             return replayText(g);
         },
         "rejected", "bad ticket"},
        {"another device's ticket",
         [](FakeGame& g) {
             g.device = deviceIdOf("someone else");
             return replayText(g);
         },
         "rejected", "foreign ticket"},
        {"another seed",
         [](FakeGame& g) {
             g.seed = (g.seed + 1) % 1000;
             return replayText(g);
         },
         "rejected", "bad ticket"},
        {"another skill",
         [](FakeGame& g) {
             g.skill = 3;
             return replayText(g);
         },
         "rejected", "bad ticket"},
        {"no ticket",
         [](FakeGame& g) {
             g.ticket.clear();
             return replayText(g);
         },
         "rejected", "unranked game"},
        {"an unknown rules version",
         [](FakeGame& g) {
             g.rules = 3;
             return replayText(g);
         },
         "rejected", "unknown rules version"},
        {"too many frames",
         [](FakeGame& g) {
             g.frames = kMaxFrames + 1;
             return replayText(g);
         },
         "rejected", "too many frames"},
        {"longer than its ticket is old",
         [](FakeGame& g) {
             g.frames = 60 * 300;
             return replayText(g);
         },
         "rejected", "too many frames"},
        {"a malformed body", [](FakeGame&) { return std::string("{\"format\":\"ovivolley-replay\"\nt 0\n"); },
         "rejected", "malformed"},
        {"JSON nested past the reader's depth",
         [](FakeGame&) { return "{\"format\":" + std::string(100, '[') + "\n"; }, "rejected", "malformed"},
        {"no JSON at all", [](FakeGame&) { return std::string("\x01\x02garbage"); }, "rejected", "malformed"},
        {"a gzip bomb", [](FakeGame&) { return gzipped(std::string(3 << 20, ' ')); }, "rejected", "oversized",
         "gzip"},
        {"a body over the cap", [](FakeGame& g) { return replayText(g) + std::string(1 << 20, '#'); },
         "rejected", "oversized"},
        {"broken gzip", [](FakeGame&) { return std::string("\x1f\x8b\x08garbage"); }, "rejected", "malformed",
         "gzip"},
    };
    for (const Case& c : cases) {
        FakeGame game = ticketed(c.name);
        const auto [state, reason] = f().judged(c.forge(game), c.encoding);
        EXPECT_EQ(state, c.state) << c.name;
        EXPECT_EQ(reason, c.reason) << c.name;
    }
}

TEST_P(LeaderboardContract, ATicketIsUsedOnceAndExpires) {
    FakeGame game = ticketed("once");
    const std::string genuine = replayText(game);
    const Json::Value first = f().submit(genuine);
    EXPECT_EQ(first["state"], "queued");
    // The same file again (its answer was lost) is the same job; another file on it is a reuse.
    EXPECT_EQ(f().submit(genuine)["id"], first["id"]);
    game.claimed = game.result = 5000;
    EXPECT_EQ(f().submit(replayText(game))["reason"], "reused ticket");

    FakeGame replaced = ticketed("replaced");
    FakeGame newer = replaced;
    ASSERT_TRUE(takeTicket(*f().router, newer));
    EXPECT_EQ(f().submit(replayText(replaced))["reason"], "replaced ticket");
    EXPECT_EQ(f().submit(replayText(newer))["state"], "queued");

    // A game kept offline is still taken within the ticket's life and grace; past them it is not.
    LeaderboardSettings defaults;
    FakeGame late = ticketed("late");
    FakeGame stale = ticketed("stale");
    f().now += defaults.ticketLifeSeconds + defaults.submitGraceSeconds + late.frames / 60;
    EXPECT_EQ(f().submit(replayText(late))["state"], "queued");
    f().now += 1;
    EXPECT_EQ(f().submit(replayText(stale))["reason"], "expired ticket");
}

TEST_P(LeaderboardContract, AnExpiredLeaseGoesToAnotherVerifierAndCountsOnce) {
    Leaderboard board(*f().store);
    FakeGame game = ticketed("leased");
    const int64_t id = f().submit(replayText(game))["id"].asInt64();
    StoreFailure failure;
    const int64_t now = f().now;
    const auto first = board.takeJob(now, now + 10, 3, failure);
    ASSERT_TRUE(first && *first) << failure.detail;
    EXPECT_EQ((*first)->id, id);
    const auto meanwhile = board.takeJob(now + 5, now + 15, 3, failure);
    ASSERT_TRUE(meanwhile);
    EXPECT_FALSE(*meanwhile) << "a job under a live lease was handed out again";
    const auto second = board.takeJob(now + 11, now + 21, 3, failure);
    ASSERT_TRUE(second && *second);
    EXPECT_EQ((*second)->id, id);
    EXPECT_EQ((*second)->attempts, 2);
    EXPECT_EQ(board.finishJob(**second, true, "", now + 12, failure), std::optional<bool>(true));
    // The first verifier comes back late with another verdict: it changes nothing.
    EXPECT_EQ(board.finishJob(**first, false, "different result", now + 13, failure),
              std::optional<bool>(false));
    EXPECT_EQ(f().status(Json::Value(static_cast<Json::Int64>(id)))["state"], "accepted");
    EXPECT_EQ(f().board("board=0")["total"], 1);

    // A job whose verifiers keep dying is given up on, not taken for ever.
    FakeGame doomed = ticketed("doomed");
    const int64_t doomedId = f().submit(replayText(doomed))["id"].asInt64();
    for (int attempt = 1; attempt <= 3; ++attempt) {
        const auto taken = board.takeJob(now + 100 * attempt, now + 100 * attempt + 10, 3, failure);
        ASSERT_TRUE(taken && *taken);
    }
    const auto fourth = board.takeJob(now + 1000, now + 1010, 3, failure);
    ASSERT_TRUE(fourth);
    EXPECT_FALSE(*fourth);
    EXPECT_EQ(f().status(Json::Value(static_cast<Json::Int64>(doomedId)))["reason"],
              "verification kept failing");
}

TEST_P(LeaderboardContract, VerifiersRacingForJobsTakeEachOnce) {
    constexpr int kJobs = 24;
    for (int i = 0; i < kJobs; ++i) {
        FakeGame game = ticketed("racer " + std::to_string(i));
        ASSERT_EQ(f().submit(replayText(game))["state"], "queued");
    }
    Leaderboard board(*f().store);
    std::mutex mutex;
    std::map<int64_t, int> taken;
    std::vector<std::thread> workers;
    for (int w = 0; w < 4; ++w) {
        workers.emplace_back([&] {
            for (;;) {
                StoreFailure failure;
                const auto job = board.takeJob(kStart, kStart + 600, 3, failure);
                if (!job) continue;  // busy: try again
                if (!*job) return;
                {
                    std::lock_guard<std::mutex> lock(mutex);
                    ++taken[(*job)->id];
                }
                while (!board.finishJob(**job, true, "", kStart, failure)) {
                }
            }
        });
    }
    for (std::thread& worker : workers) worker.join();
    EXPECT_EQ(taken.size(), static_cast<size_t>(kJobs));
    for (const auto& [id, times] : taken) EXPECT_EQ(times, 1) << "job " << id;
    EXPECT_EQ(f().board("board=0")["total"], kJobs);
}

TEST_P(LeaderboardContract, ANameBelongsToOneDeviceAndOnlyItsTokenRenamesIt) {
    const std::string ann = deviceIdOf("ann's phone"), bob = deviceIdOf("bob's phone");
    const auto join = [&](const std::string& device, const std::string& name,
                          const std::string& bearer = "") {
        return f().router->handle(
            post("/players", "device=" + device + "&name=" + servicetest::encode(name), bearer));
    };
    const auto created = join(ann, " Ann ");
    ASSERT_EQ(created.reply.httpStatus, 200) << created.reply.message;
    EXPECT_EQ(created.reply.data["name"], "Ann");
    const std::string token = created.reply.data["token"].asString();
    EXPECT_GE(token.size(), 32u);

    const auto taken = join(bob, "aNN");
    EXPECT_EQ(taken.reply.httpStatus, 409);
    EXPECT_EQ(taken.reply.message, "That name is taken.");
    EXPECT_EQ(join(ann, "Anna").reply.httpStatus, 401) << "a rename without the token";
    EXPECT_EQ(join(ann, "Anna", "not-the-token").reply.httpStatus, 401);
    const auto renamed = join(ann, "Anna", token);
    EXPECT_EQ(renamed.reply.httpStatus, 200);
    EXPECT_EQ(renamed.reply.data["token"], token);
    EXPECT_EQ(join(bob, "Ann").reply.httpStatus, 200) << "the old name is free again";
    for (const char* bad : {"ab", "<script>", "seventeen chars!!", "tab\tname", "\xc3\xa9t\xc3\xa9"})
        EXPECT_EQ(join(deviceIdOf("new"), bad).reply.httpStatus, 400) << bad;

    // The board shows the player's name as it is now, for a game ranked under the old one.
    FakeGame game;
    game.device = ann;
    ASSERT_TRUE(takeTicket(*f().router, game, token));
    EXPECT_EQ(f().judged(replayText(game)).first, "accepted");
    ASSERT_EQ(join(ann, "Annie", token).reply.httpStatus, 200);
    EXPECT_EQ(f().board("board=0")["entries"][0]["name"], "Annie");
}

TEST_P(LeaderboardContract, BoardsRankEachPlayersBestWithEarlierFirstOnTies) {
    const auto rank = [&](const std::string& device, int mode, int64_t result) {
        FakeGame game = ticketed(device, mode);
        game.claimed = game.result = result;
        EXPECT_EQ(f().judged(replayText(game)).first, "accepted") << device;
        f().now += 1;
    };
    rank("first", 0, 500);
    rank("second", 0, 900);
    rank("third", 0, 900);  // ties the second, later
    rank("fourth", 0, 100);
    rank("first", 0, 300);    // worse: the 500 stays
    rank("fourth", 0, 1000);  // better: it replaces the 100
    rank("quick", 1, 20000);
    rank("slow", 1, 30000);
    rank("slow", 1, 25000);

    const Json::Value classic = f().board("board=0&device=" + deviceIdOf("third"));
    EXPECT_EQ(classic["total"], 4);
    std::vector<int64_t> scores;
    for (const Json::Value& entry : classic["entries"]) scores.push_back(entry["score"].asInt64());
    EXPECT_EQ(scores, (std::vector<int64_t>{1000, 900, 900, 500}));
    EXPECT_EQ(classic["entries"][0]["name"], kAnonymousName);
    EXPECT_EQ(classic["entries"][0]["skill"], 2);
    EXPECT_EQ(classic["player"]["rank"], 3);
    EXPECT_EQ(classic["player"]["best"], 900);

    const Json::Value page = f().board("board=0&limit=2&offset=1");
    ASSERT_EQ(page["entries"].size(), 2u);
    EXPECT_EQ(page["entries"][0]["rank"], 2);
    EXPECT_EQ(page["entries"][1]["rank"], 3);
    // The earlier of the tied two is second: it is the one whose replay is the second's.
    const Json::Value second = f().board("board=0&device=" + deviceIdOf("second"));
    EXPECT_EQ(second["player"]["rank"], 2);
    EXPECT_EQ(second["entries"][1]["replay"], page["entries"][0]["replay"]);

    const Json::Value timed = f().board("board=1&device=" + deviceIdOf("nobody"));
    EXPECT_EQ(timed["entries"][0]["score"], 20000);
    EXPECT_EQ(timed["entries"][1]["score"], 25000);
    EXPECT_TRUE(timed["player"].isNull());

    // The accepted game's replay is served as it was sent; a refused one's is not kept.
    const auto replay = f().router->handle(get("/replays/" + classic["entries"][0]["replay"].asString()));
    EXPECT_EQ(replay.contentType, "text/plain; charset=utf-8");
    EXPECT_NE(replay.body.find("\"claimed\":1000"), std::string::npos);
    EXPECT_EQ(f().router->handle(get("/replays/999999")).reply.httpStatus, 404);

    for (const char* bad :
         {"board=2", "", "board=0&limit=0", "board=0&limit=101", "board=0&offset=-1", "board=0&device=x"})
        EXPECT_EQ(f().router->handle(get(std::string("/leaderboard?") + bad)).reply.httpStatus, 400) << bad;
}

INSTANTIATE_TEST_SUITE_P(Sqlite, LeaderboardContract,
                         ::testing::Values(StoreKind{"Sqlite",
                                                     [] { return std::make_unique<SqlitePlace>(); }}),
                         [](const auto&) { return std::string("Sqlite"); });
INSTANTIATE_TEST_SUITE_P(Postgres, LeaderboardContract,
                         ::testing::Values(StoreKind{"Postgres",
                                                     [] { return std::make_unique<PostgresPlace>(); }}),
                         [](const auto&) { return std::string("Postgres"); });

// A verifier that crashes, hangs, spins, eats memory or floods its output rejects its own job
// only: the next one is verified as ever.
TEST(VerifierCaps, AMisbehavingVerifierRejectsOnlyItsJob) {
    SqlitePlace place;
    VerifierCaps caps;
    caps.cpuSeconds = 1;
    caps.wallClock = std::chrono::milliseconds(2500);
    caps.memoryBytes = size_t(256) << 20;
    caps.maxOutputBytes = 4096;
    LeaderboardFixture f(place, caps);
    const struct {
        const char* how;
        std::string reason;
    } cases[] = {
        {"crash", "verifier crashed (signal " + std::to_string(SIGSEGV) + ")"},
        {"hang", "verifier timed out"},
        {"spin", "verifier over its CPU time"},
        {"eat", "verifier crashed (signal " + std::to_string(SIGABRT) + ")"},
        {"chatter", "verifier output over its cap"},
    };
    for (const auto& c : cases) {
        FakeGame bad;
        bad.device = deviceIdOf(std::string("bad ") + c.how);
        bad.name = c.how;
        ASSERT_TRUE(takeTicket(*f.router, bad));
        FakeGame good;
        good.device = deviceIdOf(std::string("good ") + c.how);
        ASSERT_TRUE(takeTicket(*f.router, good));
        const Json::Value badId = f.submit(replayText(bad))["id"];
        const Json::Value goodId = f.submit(replayText(good))["id"];
        f.verifyAll();
        EXPECT_EQ(f.status(badId)["state"], "rejected") << c.how;
        EXPECT_EQ(f.status(badId)["reason"], c.reason) << c.how;
        EXPECT_EQ(f.status(goodId)["state"], "accepted") << c.how;
    }
}

TEST(VerifierCaps, AVerdictCountsOnlyWhenItMatchesTheClaim) {
    ReplayHeader claim;
    claim.mode = 1;
    claim.skill = 3;
    claim.claimed = 61234;
    claim.frames = 4000;
    const auto run = [](const std::string& output, int status = 0) {
        VerifierRun r;
        r.started = true;
        r.exitStatus = status;
        r.output = output;
        return r;
    };
    const std::string good =
        R"({"verdict":"accepted","mode":1,"skill":3,"milliseconds":61234,"frames":4000})";
    EXPECT_EQ(judgeVerifierRun(run(good + "\n"), claim), "");
    EXPECT_EQ(judgeVerifierRun(run("log line\n" + good + "\n"), claim), "");
    EXPECT_EQ(judgeVerifierRun(run(good, 1), claim), "verifier failed (status 1)");
    for (const char* forged :
         {R"({"verdict":"accepted","mode":0,"skill":3,"milliseconds":61234,"frames":4000})",
          R"({"verdict":"accepted","mode":1,"skill":2,"milliseconds":61234,"frames":4000})",
          R"({"verdict":"accepted","mode":1,"skill":3,"score":61234,"frames":4000})",
          R"({"verdict":"accepted","mode":1,"skill":3,"milliseconds":61233,"frames":4000})",
          R"({"verdict":"accepted","mode":1,"skill":3,"milliseconds":61234,"frames":4001})",
          R"({"verdict":"accepted","mode":1,"skill":3,"milliseconds":"61234","frames":4000})"})
        EXPECT_EQ(judgeVerifierRun(run(forged), claim), "different result") << forged;
    EXPECT_EQ(judgeVerifierRun(run(R"({"verdict":"unknown pack"})", 1), claim), "unknown pack");
    EXPECT_EQ(judgeVerifierRun(run(R"({"verdict":"<b>odd</b>"})", 1), claim), "verifier: <b>odd</b>");
    EXPECT_EQ(judgeVerifierRun(run(""), claim), "verifier answered nothing");
}

}  // namespace
}  // namespace service
