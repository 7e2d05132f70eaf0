/*
 * Drives the HTTP service calls against a loopback server and checks both directions: the bytes
 * that leave and how each reply is classed. The server is loaded with three canned replies for
 * three requests, so the order of the calls decides which reply each one meets. A helper runs
 * frames until the callback has delivered an answer, which lets the test read from top to bottom.
 * The requests received are examined only after all three have been answered.
 */
#include <chrono>
#include <thread>

#include "HostTestSupport.h"
#include "desktop/host/ServiceCalls.h"
#include "tests/engine/network/LoopbackHttpServer.h"

namespace desktop::testing {
namespace {

using engine::testing::LoopbackHttpServer;

class HttpServiceCallsTest : public HostTest {
protected:
    // Runs frames until the call is answered.
    ServiceAnswer call(ServiceCalls& calls, const ServiceRequest& request) {
        std::optional<ServiceAnswer> answer;
        calls.send(request, [&answer](const ServiceAnswer& a) { answer = a; });
        // The callback has to wait for a later frame; even the service without an address, at the
        // end of the test, is held to this.
        EXPECT_FALSE(answer) << "answered during send";
        // The wait is bounded by real time, not by a number of frames, because socket traffic does
        // not keep pace with them. On a timeout the caller gets a default ServiceAnswer.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!answer && std::chrono::steady_clock::now() < deadline) {
            runFrames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return answer.value_or(ServiceAnswer{});
    }
};

TEST_F(HttpServiceCallsTest, FormsTokensAndEnvelopesGoOverTheEngineClient) {
    LoopbackHttpServer server({
        {LoopbackHttpServer::response(200, "OK", R"({"status":0,"message":"","data":{"seed":7}})")},
        {LoopbackHttpServer::response(409, "Conflict",
                                      R"({"status":2,"message":"That name is taken.","data":""})")},
        {LoopbackHttpServer::response(502, "Bad Gateway", "<html>proxy</html>")},
    });
    std::unique_ptr<ServiceCalls> calls = makeHttpServiceCalls([&server] { return server.url(""); });
    ASSERT_TRUE(calls->available());

    ServiceRequest ticket;
    ticket.post = true;
    ticket.path = "/leaderboard/ticket";
    // Left unescaped, the ampersand would end the device field early and start another one.
    ticket.fields = {{"device", "a b&c"}, {"mode", "1"}};
    ticket.bearer = "tok";
    const ServiceAnswer first = call(*calls, ticket);
    EXPECT_TRUE(first.succeeded());
    EXPECT_EQ(first.data["seed"].asInt(), 7);

    ServiceRequest players;
    players.post = true;
    players.path = "/players";
    players.fields = {{"name", "Taken"}};
    const ServiceAnswer second = call(*calls, players);
    EXPECT_TRUE(second.refused());
    EXPECT_EQ(second.message, "That name is taken.");

    ServiceRequest boards;
    boards.path = "/leaderboard";
    boards.fields = {{"board", "0"}};
    EXPECT_TRUE(call(*calls, boards).unreachable());  // a proxy's page is no answer

    const std::vector<std::string> sent = server.received();
    ASSERT_EQ(sent.size(), 3u);
    // Searching backwards from position 0 can match only at the very start, so this is a
    // starts-with check.
    EXPECT_EQ(sent[0].rfind("POST /leaderboard/ticket HTTP/1.1\r\n", 0), 0u) << sent[0];
    EXPECT_NE(sent[0].find("Authorization: Bearer tok\r\n"), std::string::npos);
    EXPECT_NE(sent[0].find("Content-Type: application/x-www-form-urlencoded\r\n"), std::string::npos);
    EXPECT_NE(sent[0].find("\r\n\r\ndevice=a%20b%26c&mode=1"), std::string::npos) << sent[0];
    // No bearer was set on this request, so the header must be absent altogether.
    EXPECT_EQ(sent[1].find("Authorization"), std::string::npos);
    EXPECT_EQ(sent[2].rfind("GET /leaderboard?board=0 HTTP/1.1\r\n", 0), 0u) << sent[2];

    // No service: unreachable, at a later frame.
    std::unique_ptr<ServiceCalls> none = makeHttpServiceCalls([] { return std::string(); });
    EXPECT_FALSE(none->available());
    EXPECT_TRUE(call(*none, boards).unreachable());
}

}  // namespace
}  // namespace desktop::testing
