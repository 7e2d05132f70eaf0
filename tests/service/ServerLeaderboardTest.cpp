// The leaderboard through the real HTTP engine: a game ranked from ticket to page by the
// service's own verifier, and the body caps of the upload path and of every other.
#include <gtest/gtest.h>
#include <httplib.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "LeaderboardTestSupport.h"
#include "service/WebService.h"

namespace service {
namespace {

using servicetest::deviceIdOf;
using servicetest::FakeGame;
using servicetest::parse;
using servicetest::replayText;

// Gives each test its own plain-HTTP service, with a fresh directory for the database and web
// root, and one client already pointed at it. The members are destroyed from last to first, so the
// client goes before the service, and the service before the log and the directory it uses.
class ServerLeaderboard : public ::testing::Test {
protected:
    void SetUp() override {
        std::filesystem::create_directory(_dir.file("web"));
        std::ofstream(_dir.file("web/index.html")) << "<!DOCTYPE html><title>game</title>";
        ServiceConfig config;
        config.port = 0;
        config.plainHttp = true;
        config.databasePath = _dir.file("service.db");
        config.webRoot = _dir.file("web");
        config.settings.checksumSalt = servicetest::kSalt;
        // One verifier process that looks for work every 20 ms keeps the wait between upload and
        // verdict short, as the ranking test polls for it.
        config.verifiers.workers = 1;
        config.verifiers.program = OVIVOLLEY_FAKE_VERIFIER;
        config.verifiers.idlePoll = std::chrono::milliseconds(20);
        _service = std::make_unique<WebService>(config, _log);
        std::string error;
        ASSERT_TRUE(_service->start(error)) << error;
        _client = std::make_unique<httplib::Client>("127.0.0.1", _service->port());
        _client->set_read_timeout(10, 0);
    }
    // Checks the HTTP status and unwraps the envelope's data field. It returns a value, so it
    // cannot use ASSERT: with no answer it records a failure and gives a null value, whose members
    // read as null or empty, and the test runs on to fail its later comparisons.
    Json::Value data(const httplib::Result& answer, int status = 200) {
        EXPECT_TRUE(answer);
        if (!answer) return {};
        EXPECT_EQ(answer->status, status) << answer->body;
        return parse(answer->body)["data"];
    }

    servicetest::TempDir _dir;
    AccessLog _log{LogLevel::ERROR, [](const std::string&) {}};
    std::unique_ptr<WebService> _service;
    std::unique_ptr<httplib::Client> _client;
};

TEST_F(ServerLeaderboard, AGameIsRankedFromTicketToPage) {
    FakeGame game;
    game.claimed = game.result = 4321;
    const Json::Value player = data(_client->Post("/players", "device=" + game.device + "&name=Ann",
                                                  "application/x-www-form-urlencoded"));
    const std::string token = player["token"].asString();
    const Json::Value ticket =
        data(_client->Post("/leaderboard/ticket", {{"Authorization", "Bearer " + token}},
                           "device=" + game.device + "&mode=0&skill=2", "application/x-www-form-urlencoded"));
    // Ticket and seed go into the game before replayText is first called, so that the upload
    // carries what the service has just issued.
    game.ticket = ticket["ticket"].asString();
    game.seed = ticket["seed"].asInt64();
    EXPECT_GT(ticket["expires"].asInt64(), std::time(nullptr));

    const Json::Value queued = data(_client->Post("/leaderboard/submit", replayText(game), "text/plain"));
    ASSERT_EQ(queued["state"], "queued");
    Json::Value status;
    // The state is null at first, so the loop sleeps before it asks. 250 rounds of 20 ms allow at
    // least 5 s for the verdict; another final state uses up the rounds and then fails the check
    // below.
    for (int i = 0; i < 250 && status["state"] != "accepted"; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        status = data(_client->Get("/leaderboard/submissions/" + queued["id"].asString()));
    }
    EXPECT_EQ(status["state"], "accepted");
    EXPECT_EQ(status["rank"], 1);
    EXPECT_EQ(status["score"], 4321);

    const Json::Value board = data(_client->Get("/leaderboard?board=0&device=" + game.device));
    EXPECT_EQ(board["entries"][0]["name"], "Ann");
    EXPECT_EQ(board["player"]["best"], 4321);
    const auto page = _client->Get("/leaderboard.html");
    ASSERT_TRUE(page);
    EXPECT_EQ(page->get_header_value("Content-Type"), "text/html; charset=utf-8");
    EXPECT_NE(page->body.find("/?replay=/replays/" + queued["id"].asString()), std::string::npos);
    const auto replay = _client->Get("/replays/" + queued["id"].asString());
    ASSERT_TRUE(replay);
    EXPECT_EQ(replay->body, replayText(game));
    // The web root still serves the game beside the leaderboard's paths.
    const auto index = _client->Get("/");
    ASSERT_TRUE(index);
    EXPECT_EQ(index->status, 200);
    EXPECT_EQ(data(_client->Get("/leaderboard/submit"), 405), Json::Value(""));
}

TEST_F(ServerLeaderboard, OnlyTheUploadPathTakesALargeBody) {
    // These 204800 bytes are no replay. The 200 answer with the reason "malformed" shows that the
    // body was read and judged by its content, not turned away for its size.
    const std::string large(200 * 1024, 'x');
    const Json::Value taken = data(_client->Post("/leaderboard/submit", large, "text/plain"));
    EXPECT_EQ(taken["reason"], "malformed");
    // Refused from its head alone: the body is never waited for.
    const int fd = servicetest::connectTo(_service->port());
    ASSERT_GE(fd, 0);
    // The announced length is 1048577, one byte more than 1 MiB, and no body byte follows. A
    // service that waited for the body would leave the recv below without its answer.
    const std::string head =
        "POST /leaderboard/submit HTTP/1.1\r\nHost: x\r\nContent-Length: " + std::to_string((1 << 20) + 1) +
        "\r\n\r\n";
    ASSERT_EQ(send(fd, head.data(), head.size(), 0), static_cast<ssize_t>(head.size()));
    char answer[64] = {};
    ASSERT_GT(recv(fd, answer, sizeof answer - 1, 0), 0);
    close(fd);
    EXPECT_EQ(std::string(answer).rfind("HTTP/1.1 400", 0), 0u) << answer;
    // The name alone is 2000 bytes, about a hundredth of the body accepted above, yet this path
    // refuses it.
    const auto form =
        _client->Post("/players", "device=" + deviceIdOf("x") + "&name=" + std::string(2000, 'a'),
                      "application/x-www-form-urlencoded");
    ASSERT_TRUE(form);
    EXPECT_EQ(form->status, 400);
}

}  // namespace
}  // namespace service
