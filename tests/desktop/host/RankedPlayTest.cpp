/*
 * Drives RankedPlay directly, without a DesktopHost, through the life of a game: tickets are
 * fetched at launch, seedFor() hands one out, onGameRecorded() puts the finished game in an outbox
 * on disk, and the service's answer decides whether it stays, goes or is set aside. A restart is
 * played by resetting the object and launching another over the same outbox and service state.
 * Expected tickets and seeds follow from the order in which the service issues them.
 */
#include <sys/stat.h>

#include <filesystem>

#include "FakeService.h"
#include "HostTestSupport.h"
#include "desktop/host/DataFiles.h"
#include "desktop/host/RankedPlay.h"

namespace desktop::testing {
namespace {

namespace fs = std::filesystem;

class RankedPlayTest : public HostTest {
protected:
    std::unique_ptr<RankedPlay> launch() {
        // The callbacks read the fixture when called, so a test can move the clock after launch
        // and the object sees it.
        auto ranked = std::make_unique<RankedPlay>(
            service, "device-1", outboxDir(), [this] { return token; }, [this] { return "Egg Head"; },
            [this] { return state->now; });
        ranked->start();
        runFrames(1);
        return ranked;
    }
    std::string outboxDir() const { return dataFile("outbox"); }
    std::vector<std::string> filesIn(const std::string& dir) const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(dir))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
    static replay::RecordedGame recorded(const replay::GameSeed& seed, int mode, int skill,
                                         const std::string& text) {
        // Carries the seed's ticket over to the game; a game with an empty ticket counts as
        // unranked.
        return {text, mode, skill, 1234, seed.ticket};
    }

    std::shared_ptr<FakeServiceState> state = std::make_shared<FakeServiceState>();
    FakeService service{state};
    std::string token;
};

TEST_F(RankedPlayTest, AFreshTicketSeedsOneGameAndIsReplacedOnceThatGameIsSent) {
    token = "secret";
    std::unique_ptr<RankedPlay> ranked = launch();
    // One ticket per mode and skill, each asked with the device and the player's token.
    ASSERT_EQ(state->callsTo("/leaderboard/ticket"), 6u);
    for (const FakeServiceState::Call& call : state->calls) EXPECT_EQ(call.bearer, "secret");
    EXPECT_EQ(state->calls[0].fields,
              (std::map<std::string, std::string>{{"device", "device-1"}, {"mode", "0"}, {"skill", "1"}}));

    EXPECT_EQ(ranked->playerName(), "Egg Head");
    // Tickets are asked for by mode, then skill: 0/1, 0/2, 0/3, 1/1, 1/2, 1/3. Slot {0, 2} is
    // therefore number 2 with seed 1000 + 2, and {1, 3} below is number 6 with 1006.
    const replay::GameSeed first = ranked->seedFor({0, 2});
    EXPECT_EQ(first.ticket, "ticket-2-device-1/0/2");
    EXPECT_EQ(first.seed, 1002u);
    EXPECT_EQ(first.unranked, "");
    // Used once: the next game of that slot has none until the first game's submission is answered
    // (asking earlier would void the ticket of the game being played).
    runFrames(2);
    EXPECT_EQ(state->callsTo("/leaderboard/ticket"), 6u);
    const replay::GameSeed second = ranked->seedFor({0, 2});
    EXPECT_EQ(second.ticket, "");
    EXPECT_EQ(second.unranked, "offline");
    EXPECT_LT(second.seed, 1u << 31);
    runFrames(1);  // the unranked game's slot asks again at once
    EXPECT_TRUE(ranked->hasFreshTicket(0, 2));

    // Other slots kept theirs.
    EXPECT_EQ(ranked->seedFor({1, 3}).seed, 1006u);
    ranked->onGameRecorded(recorded(ranked->seedFor({0, 2}), 0, 2, "{\"header\":1}\ninputs\n"));
    // Two frames allow for two answers in turn: the submission's, then that of the ticket request
    // it sets off.
    runFrames(2);
    EXPECT_EQ(state->submitted, (std::vector<std::string>{"{\"header\":1}\ninputs\n"}));
    EXPECT_TRUE(ranked->hasFreshTicket(0, 2));
}

TEST_F(RankedPlayTest, AStaleTicketOrNoServiceGivesALocalUnrankedSeed) {
    std::unique_ptr<RankedPlay> ranked = launch();
    EXPECT_EQ(state->calls[0].bearer, "");  // not signed in
    // The host's periodic check renews only the tickets close to their end.
    ranked->renewStale();
    EXPECT_EQ(state->callsTo("/leaderboard/ticket"), 6u);
    // Leaves each ticket exactly kExpiryMargin + kRenewAhead seconds, at which point renewal must
    // already happen. Six more are issued, 7 to 12, and slot {1, 1}, fourth in order, gets number
    // 10.
    state->now += state->ticketLife - RankedPlay::kExpiryMargin - RankedPlay::kRenewAhead;
    ranked->renewStale();
    runFrames(1);
    EXPECT_EQ(state->callsTo("/leaderboard/ticket"), 12u);
    EXPECT_EQ(ranked->seedFor({1, 1}).ticket, "ticket-10-device-1/1/1");

    state->now += state->ticketLife - RankedPlay::kExpiryMargin;  // at its end
    // Exactly kExpiryMargin seconds are left on the renewed ticket, and that already counts as
    // stale.
    EXPECT_FALSE(ranked->hasFreshTicket(1, 2));
    const replay::GameSeed stale = ranked->seedFor({1, 2});
    EXPECT_EQ(stale.ticket, "");
    EXPECT_EQ(stale.unranked, "offline");
    runFrames(1);
    // Asking with a stale ticket made the slot fetch another. Number 13 follows 12 directly, so
    // taking ticket 10 set off no request of its own.
    EXPECT_EQ(ranked->seedFor({1, 2}).ticket, "ticket-13-device-1/1/2");

    state->down = true;
    ranked.reset();
    ranked = launch();
    EXPECT_FALSE(ranked->hasFreshTicket(0, 1));
    EXPECT_EQ(ranked->seedFor({0, 1}).unranked, "offline");
    // An unranked game goes nowhere.
    ranked->onGameRecorded({"replay", 0, 1, 10, ""});
    EXPECT_TRUE(ranked->outbox().waiting().empty());
}

TEST_F(RankedPlayTest, ATicketAnswerThatIsNotOneIsNoTicket) {
    // Each answer has one flaw: a seed that is negative, 2^31 or more, or a string; a ticket that
    // is empty or absent; an expiry beyond a signed 64-bit value; or an array for the data. The
    // expiry of 1900000000 lies well past the service's clock of 1800000000, so age is not the
    // reason for refusal.
    const char* answers[] = {
        R"({"ticket":"t","seed":2147483648,"expires":1900000000})",
        R"({"ticket":"t","seed":-1,"expires":1900000000})",
        R"({"ticket":"t","seed":18446744073709551615,"expires":1900000000})",
        R"({"ticket":"t","seed":1e300,"expires":1900000000})",
        R"({"ticket":"t","seed":"7","expires":1900000000})",
        R"({"ticket":"","seed":7,"expires":1900000000})",
        R"({"seed":7,"expires":1900000000})",
        R"({"ticket":"t","seed":7,"expires":18446744073709551615})",
        R"([1,2])",
    };
    for (const char* answer : answers) {
        Json::Value data;
        ASSERT_TRUE(Json::Reader().parse(answer, data)) << answer;
        state->ticketAnswer = data;
        std::unique_ptr<RankedPlay> ranked = launch();
        EXPECT_FALSE(ranked->hasFreshTicket(0, 1)) << answer;
        EXPECT_EQ(ranked->seedFor({0, 1}).unranked, "offline") << answer;
    }
}

TEST_F(RankedPlayTest, AGameIsKeptUntilTheServiceTakesItAcrossFailuresAndRestarts) {
    std::unique_ptr<RankedPlay> ranked = launch();
    state->submitFails = true;
    const replay::GameSeed seed = ranked->seedFor({0, 3});
    ranked->onGameRecorded(recorded(seed, 0, 3, "game one\n"));
    // On disk, whole and private, before anything is sent.
    const std::vector<std::string> waiting = ranked->outbox().waiting();
    ASSERT_EQ(waiting.size(), 1u);
    struct stat status {};
    ASSERT_EQ(::stat((outboxDir() + "/" + waiting[0]).c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0600u);
    EXPECT_EQ((fs::status(outboxDir()).permissions() & fs::perms::all), fs::perms::owner_all);
    runFrames(2);
    EXPECT_EQ(ranked->outbox().waiting(), waiting);  // a 503 is no answer

    // The network goes away, the program ends; the next launch sends it.
    state->down = true;
    // Reset before launching, as the assignment alone would start the new object while the old one
    // still stood over the same outbox.
    ranked.reset();
    ranked = launch();
    EXPECT_EQ(ranked->outbox().waiting(), waiting);
    state->down = false;
    state->submitFails = false;
    ranked.reset();
    ranked = launch();
    runFrames(1);
    // One entry in spite of the earlier failures: the service lists a body only once it is past
    // the `down` and `submitFails` checks.
    EXPECT_EQ(state->submitted, (std::vector<std::string>{"game one\n"}));
    EXPECT_TRUE(ranked->outbox().waiting().empty());
    EXPECT_TRUE(filesIn(outboxDir()).empty());
}

TEST_F(RankedPlayTest, ARejectedGameIsKeptAsideWithItsReason) {
    std::unique_ptr<RankedPlay> ranked = launch();
    state->submitState = "rejected";
    state->rejectReason = "reused ticket";
    ranked->onGameRecorded(recorded(ranked->seedFor({0, 1}), 0, 1, "forged\n"));
    // Read before the frames run, since the answer takes the name off the waiting list.
    const std::string name = ranked->outbox().waiting().at(0);
    runFrames(2);
    EXPECT_TRUE(ranked->outbox().waiting().empty());
    EXPECT_EQ(filesIn(outboxDir()),
              (std::vector<std::string>{name + ".rejected", name + ".rejected.reason"}));
    EXPECT_EQ(*readTextFile(outboxDir() + "/" + name + ".rejected"), "forged\n");
    EXPECT_EQ(*readTextFile(outboxDir() + "/" + name + ".rejected.reason"), "reused ticket\n");
    // Not sent again at the next launch.
    ranked.reset();
    ranked = launch();
    // The service lists a submission the moment it is sent, so a resend during launch would
    // already show here as 2.
    EXPECT_EQ(state->submitted.size(), 1u);
}

}  // namespace
}  // namespace desktop::testing
