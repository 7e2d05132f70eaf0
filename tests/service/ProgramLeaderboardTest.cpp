// A real game recorded by the program, ranked by the service with the program itself as its
// verifier; the same game with a changed claim is refused with the verifier's reason.
#ifdef OVIVOLLEY_BINARY
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

#include "GameProgram.h"
#include "LeaderboardTestSupport.h"
#include "service/ServiceStore.h"
#include "service/VerifierPool.h"

namespace service {
namespace {

using servicetest::deviceIdOf;
using servicetest::get;
using servicetest::post;
using servicetest::readAll;
using servicetest::runGame;

// The header with the ticket's fields put in, as a ranked game of that device would have them.
std::string ranked(const std::string& replay, const Json::Value& ticket, const std::string& device,
                   int64_t claimedDelta = 0) {
    const size_t end = replay.find('\n');
    Json::Value header = servicetest::parse(replay.substr(0, end));
    header["ticket"] = ticket["ticket"];
    header["device"] = device;
    header["claimed"] = static_cast<Json::Int64>(header["claimed"].asInt64() + claimedDelta);
    Json::StreamWriterBuilder writer;
    writer["indentation"] = "";
    return Json::writeString(writer, header) + replay.substr(end);
}

TEST(ProgramLeaderboard, ARealGameIsRankedAndItsForgeryRefused) {
    servicetest::TempDir dir;
    std::string error;
    auto store = ServiceStore::open(dir.file("service.db"), error);
    ASSERT_TRUE(store) << error;
    LeaderboardSettings settings;
    settings.ticketSecret = servicetest::kTicketSecret;
    LeaderboardRouter router(settings, *store, systemClock());
    AccessLog log(LogLevel::ERROR, [](const std::string&) {});
    VerifierOptions options;
    options.program = OVIVOLLEY_BINARY;
    options.caps.memoryBytes = 0;  // a sanitizer build of the game reserves far more than it uses
    VerifierPool verifiers(options, *store, log);

    const std::string device = deviceIdOf("real player");
    const auto takeTicket = [&] {
        return router.handle(post("/leaderboard/ticket", "device=" + device + "&mode=0&skill=1")).reply.data;
    };
    const Json::Value genuineTicket = takeTicket();
    ASSERT_EQ(runGame({"--headless", "--start", "classic:1", "--autoplay", "--games", "1", "--no-service",
                       "--bot-frames", "1200", "--seed", genuineTicket["seed"].asString(), "--data-dir",
                       dir.file("data"), "--record", dir.file("game.replay")}),
              0);
    const std::string replay = readAll(dir.file("game.replay"));
    ASSERT_FALSE(replay.empty());

    const auto submit = [&](const std::string& body) {
        return router.handle(post("/leaderboard/submit", body)).reply.data;
    };
    const Json::Value genuine = submit(ranked(replay, genuineTicket, device));
    ASSERT_EQ(genuine["state"], "queued") << genuine["reason"];
    const Json::Value replayed = submit(ranked(replay, genuineTicket, device, 10));
    EXPECT_EQ(replayed["reason"], "reused ticket");
    while (verifiers.verifyOne()) {
    }
    const auto status = [&](const Json::Value& id) {
        return router.handle(get("/leaderboard/submissions/" + id.asString())).reply.data;
    };
    EXPECT_EQ(status(genuine["id"])["state"], "accepted") << status(genuine["id"])["reason"];
    const Json::Value board = router.handle(get("/leaderboard?board=0&device=" + device)).reply.data;
    EXPECT_EQ(board["player"]["best"], servicetest::parse(replay.substr(0, replay.find('\n')))["claimed"]);

    // The same inputs sent again on a fresh ticket of their own (its seed put in) claiming 10
    // points more: the game's verifier replays them on that seed and the service refuses them.
    const Json::Value another = takeTicket();
    std::string forged = ranked(replay, another, device, 10);
    const size_t seedAt = forged.find("\"seed\":");
    ASSERT_NE(seedAt, std::string::npos);
    forged.replace(seedAt, forged.find(',', seedAt) - seedAt, "\"seed\":" + another["seed"].asString());
    const Json::Value refused = submit(forged);
    ASSERT_EQ(refused["state"], "queued") << refused["reason"];
    while (verifiers.verifyOne()) {
    }
    // On another seed the same inputs play another game: it ends elsewhere ("different result")
    // or is still going when the inputs end ("unfinished"), whichever the new seed brings.
    const std::string reason = status(refused["id"])["reason"].asString();
    EXPECT_TRUE(reason == "different result" || reason == "unfinished") << reason;
}

}  // namespace
}  // namespace service
#endif
