/*
 * Drives HttpClient against servers on the loopback interface and checks what reaches the response
 * callback. A test builds a request whose callback fills a Delivery, sends it, then pumps the
 * director's main loop until the Delivery is marked as arrived, because responses are handed over
 * inside a frame. The servers replay canned bytes, so silent, cut-off and oversized answers are as
 * repeatable as good ones. The client is a singleton: time-outs and size limits set on it last
 * until the fixture destroys it in TearDown.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>

#include "EngineTestSupport.h"
#include "engine/core/AutoreleasePool.h"
#include "engine/network/HttpClient.h"
#include "network/LoopbackHttpServer.h"

namespace engine {
namespace {

using testing::LoopbackHttpServer;

// What the callback saw, copied out of the response so that a test can inspect it after the
// callback has returned. `arrived` is the flag the tests poll, and the other fields mean something
// only once it is true.
struct Delivery {
    bool arrived = false;
    bool succeeded = false;
    long code = 0;
    std::string body;
    std::string tag;
    std::string error;
    std::thread::id thread;
};

class HttpClientTest : public testing::EngineTest {
protected:
    void TearDown() override {
        HttpClient::destroyInstance();  // fresh time-outs and no worker left between tests
        EngineTest::TearDown();
    }

    // The callback keeps `into` by reference, so no frame may run between the end of the
    // Delivery's life and the destruction of the client. A test that gives up early keeps to this,
    // since TearDown destroys the client before anything else.
    static HttpRequest* request(const std::string& url, const std::string& tag, Delivery& into) {
        HttpRequest* request = HttpRequest::create();
        request->setUrl(url);
        request->setTag(tag);
        request->setResponseCallback([&into](HttpClient*, HttpResponse* response) {
            // Aggregate initialisation goes by position, so these values must stay in the order in
            // which Delivery declares its fields.
            into = {true,
                    response->isSucceed(),
                    response->getResponseCode(),
                    response->getResponseDataString(),
                    response->getHttpRequest()->getTag(),
                    response->getErrorBuffer(),
                    std::this_thread::get_id()};
        });
        return request;
    }

    // Frames until `done`, bounded so that a lost response fails instead of hanging.
    static bool runFramesUntil(const std::function<bool()>& done, double seconds = 10) {
        // The steady clock keeps the bound right when the wall clock is adjusted.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (std::chrono::steady_clock::now() < deadline) {
            // The frame comes before the check, so a condition that already holds still costs one
            // frame. With the time used up the result is false, even if another frame would have
            // met the condition.
            director().mainLoop(testing::kFrame);
            if (done()) return true;
            // Leaves the client and the server threads time to work instead of spinning through
            // empty frames.
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return false;
    }
};

// Success here means that an HTTP answer came in whole, not that its status was a good one: 404
// and 302 succeed as well. Callers therefore have to look at the code too.
TEST_F(HttpClientTest, CompletedExchangesCarryTheirCodeAndBody) {
    struct Case {
        std::string reply;
        long code;
        std::string body;
    };
    const std::vector<Case> cases = {
        {LoopbackHttpServer::response(200, "OK", "hello"), 200, "hello"},
        {LoopbackHttpServer::response(404, "Not Found", "missing"), 404, "missing"},
        {LoopbackHttpServer::response(204, "No Content", ""), 204, ""},
        // Not followed: the game shows its own message for a 3xx.
        {LoopbackHttpServer::response(302, "Found", "", "Location: http://127.0.0.1:1/\r\n"), 302, ""},
    };
    // The server pairs replies with connections by index, so this list must keep the order of
    // `cases`. The loop below also waits for each response before it sends the next request, which
    // keeps the pairing fixed.
    std::vector<LoopbackHttpServer::Reply> replies;
    for (const Case& c : cases) replies.push_back({c.reply});
    LoopbackHttpServer server(replies);

    for (const Case& c : cases) {
        Delivery got;
        HttpClient::getInstance()->send(request(server.url("/x"), "/x", got));
        ASSERT_TRUE(runFramesUntil([&] { return got.arrived; })) << c.code;
        EXPECT_TRUE(got.succeeded) << c.code;
        EXPECT_EQ(got.code, c.code);
        EXPECT_EQ(got.body, c.body);
    }
}

// A refused connection, a server that stays silent and a scheme that is not fetched all end the
// same way: the callback still runs, with code -1, some error text and the request's tag. A caller
// needs only one failure path.
TEST_F(HttpClientTest, TransportFailuresReportFailedWithMinusOne) {
    // The braces fill Reply in the order raw, silent, holdOpen, so `true` makes this server read
    // the request and never answer.
    LoopbackHttpServer silent({{"", true}});
    // Has to end the silent exchange well within the 10 seconds that runFramesUntil allows by
    // default.
    HttpClient::getInstance()->setTimeoutForRead(1);
    const std::vector<std::string> urls = {
        "http://127.0.0.1:" + std::to_string(LoopbackHttpServer::refusedPort()) + "/refused",
        silent.url("/times-out"),
        "file:///etc/hostname",  // only http and https are fetched
        "",
    };
    for (const std::string& url : urls) {
        Delivery got;
        HttpClient::getInstance()->send(request(url, "tag", got));
        ASSERT_TRUE(runFramesUntil([&] { return got.arrived; })) << url;
        EXPECT_FALSE(got.succeeded) << url;
        EXPECT_EQ(got.code, -1) << url;
        EXPECT_FALSE(got.error.empty()) << url;
        EXPECT_EQ(got.tag, "tag");
    }
}

// A service killed or stalled mid-exchange: whatever part of an answer arrived is no answer, so
// the caller sees a transport failure (as for a dead server), and the next request still works.
TEST_F(HttpClientTest, AnAnswerCutOffMidwayIsATransportFailure) {
    // These are 28 bytes, while the replies below announce 40: Content-Length in decimal, the
    // chunk size as hexadecimal 28, which is 2 * 16 + 8 = 40. Both bodies thus stop 12 bytes
    // short. Changing this text is harmless only while it stays shorter than that.
    const std::string half = R"({"status":0,"message":"","da)";
    struct Case {
        const char* name;
        LoopbackHttpServer::Reply reply;
    };
    const Case cases[] = {
        {"closed without a byte", {""}},
        {"cut in the status line", {"HTTP/1.1 20"}},
        {"headers, then closed", {"HTTP/1.1 200 OK\r\nContent-Length: 40\r\n\r\n"}},
        {"half the body, then closed", {"HTTP/1.1 200 OK\r\nContent-Length: 40\r\n\r\n" + half}},
        {"half a chunk, then closed", {"HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n28\r\n" + half}},
        {"half the body, then stalled",
         {"HTTP/1.1 200 OK\r\nContent-Length: 40\r\n\r\n" + half, false, /*holdOpen=*/true}},
    };
    HttpClient::getInstance()->setTimeoutForRead(1);
    HttpClient::getInstance()->setTimeoutForTotal(1);  // the stalled one ends sooner
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own server, because a reply that is held open occupies the serving
        // thread until the server is destroyed.
        LoopbackHttpServer server({c.reply});
        Delivery got;
        HttpClient::getInstance()->send(request(server.url("/cut"), "/cut", got));
        ASSERT_TRUE(runFramesUntil([&] { return got.arrived; }));
        EXPECT_FALSE(got.succeeded);
        EXPECT_EQ(got.code, -1);
        EXPECT_EQ(got.body, "");
        EXPECT_FALSE(got.error.empty());
    }
    // Goes through the same client that has just failed six times, with the short time-outs still
    // in force.
    LoopbackHttpServer healthy({{LoopbackHttpServer::response(200, "OK", "back")}});
    Delivery next;
    HttpClient::getInstance()->send(request(healthy.url("/next"), "/next", next));
    ASSERT_TRUE(runFramesUntil([&] { return next.arrived; }));
    EXPECT_TRUE(next.succeeded);
    EXPECT_EQ(next.body, "back");
}

TEST_F(HttpClientTest, DeliversOnlyInsideAFrameOnTheMainThread) {
    LoopbackHttpServer server({{LoopbackHttpServer::response(200, "OK", "late")}});
    // Must outlive the exchange, since the callback writes into it by reference.
    Delivery got;
    HttpClient::getInstance()->send(request(server.url("/a"), "/checkDailyBonus", got));
    // The sender's reference is gone once the pool drains; the client keeps the request alive.
    // (Drained by hand: a frame here could already deliver a fast answer, inside the frame.)
    AutoreleasePool::shared().drain();

    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // The server counts a connection as served after it has sent the reply and closed the socket,
    // so the answer is on its way to the client when this loop ends normally.
    while (server.served() == 0 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    // Gives the client time to take the answer in. Without the pause the next check could pass
    // merely because the exchange was still running.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_FALSE(got.arrived) << "delivered outside the main loop";

    ASSERT_TRUE(runFramesUntil([&] { return got.arrived; }));
    // runFramesUntil runs the main loop on the test's own thread, so equal ids mean that the
    // callback ran there and not on a worker.
    EXPECT_EQ(got.thread, std::this_thread::get_id());
    EXPECT_EQ(got.tag, "/checkDailyBonus");
    EXPECT_EQ(got.body, "late");
}

// A target whose answer and destruction the test can see after it is gone.
class Receiver : public Ref {
public:
    // Both references point at variables of the test, which therefore must outlive the object. In
    // return they can still be read once it is gone.
    Receiver(long& code, bool& destroyed) : _code(code), _destroyed(destroyed) {}
    ~Receiver() override { _destroyed = true; }
    void onResponse(HttpClient*, HttpResponse* response) { _code = response->getResponseCode(); }

private:
    long& _code;
    bool& _destroyed;
};

TEST_F(HttpClientTest, AMemberCallbackKeepsItsTargetAliveUntilDelivered) {
    LoopbackHttpServer server({{LoopbackHttpServer::response(200, "OK", "")}});
    long code = 0;
    bool destroyed = false;
    // The new object starts with one reference, owned by the test and given up by the release()
    // below.
    auto* receiver = new Receiver(code, destroyed);
    HttpRequest* request = HttpRequest::create();
    request->setUrl(server.url("/t"));
    request->setResponseCallback(receiver, &Receiver::onResponse);
    HttpClient::getInstance()->send(request);
    // From here on the request's hold on the target is what keeps it alive, and the test must not
    // touch `receiver` again.
    receiver->release();  // the sender lets go, as a layer leaving the screen would
    EXPECT_FALSE(destroyed);

    // Waiting for the destruction covers the answer too: the callback has to run on a living
    // target, so `code` is already set when the destructor raises the flag. It also shows that the
    // target is let go after delivery.
    ASSERT_TRUE(runFramesUntil([&] { return destroyed; }));
    EXPECT_EQ(code, 200);
}

TEST_F(HttpClientTest, PostSendsHeadersAndBody) {
    LoopbackHttpServer server({{LoopbackHttpServer::response(200, "OK", "{}")}});
    Delivery got;
    HttpRequest* post = request(server.url("/post"), "/post", got);
    post->setRequestType(HttpRequest::Type::POST);
    post->setHeaders({"Content-Type: application/json; charset=utf-8"});
    const std::string body = R"({"a":1})";
    post->setRequestData(body.data(), body.size());
    HttpClient::getInstance()->send(post);
    ASSERT_TRUE(runFramesUntil([&] { return got.arrived; }));

    // The server records a request before it replies to it, so once the response has arrived the
    // entry is there.
    ASSERT_EQ(server.received().size(), 1u);
    const std::string sent = server.received()[0];
    // rfind with position 0 can match only at the very start, which makes this a starts-with check
    // on the request line.
    EXPECT_EQ(sent.rfind("POST /post HTTP/1.1\r\n", 0), 0u) << sent;
    EXPECT_NE(sent.find("\r\nContent-Type: application/json; charset=utf-8\r\n"), std::string::npos);
    // The body is compared as the last bytes sent, here the 7 bytes of {"a":1}, so anything
    // appended after it would show.
    EXPECT_EQ(sent.substr(sent.size() - body.size()), body);
}

TEST_F(HttpClientTest, AnOversizedBodyFailsInsteadOfFillingMemory) {
    LoopbackHttpServer server({{LoopbackHttpServer::response(200, "OK", std::string(4096, 'x'))}});
    // A quarter of the 4096 bytes that the server sends.
    HttpClient::getInstance()->setMaxResponseSize(1024);
    Delivery got;
    HttpClient::getInstance()->send(request(server.url("/big"), "/big", got));
    ASSERT_TRUE(runFramesUntil([&] { return got.arrived; }));
    EXPECT_FALSE(got.succeeded);
    // Tells the size limit apart from other transport failures by a word in the message, so
    // rewording the client's error text affects this test.
    EXPECT_NE(got.error.find("larger"), std::string::npos) << got.error;
}

TEST_F(HttpClientTest, TheDefaultCapIsOneMebibyte) {
    // 1 << 20 is 1,048,576 bytes. The limit is inclusive: a body of exactly this size is
    // delivered, one byte more fails.
    const size_t cap = size_t{1} << 20;
    EXPECT_EQ(HttpClient::getInstance()->getMaxResponseSize(), cap);
    LoopbackHttpServer server({{LoopbackHttpServer::response(200, "OK", std::string(cap, 'a'))},
                               {LoopbackHttpServer::response(200, "OK", std::string(cap + 1, 'b'))}});
    Delivery atCap, overCap;
    HttpClient::getInstance()->send(request(server.url("/at"), "/at", atCap));
    ASSERT_TRUE(runFramesUntil([&] { return atCap.arrived; }));
    // Sent only after the first response has arrived, so that it surely meets the second reply.
    HttpClient::getInstance()->send(request(server.url("/over"), "/over", overCap));
    ASSERT_TRUE(runFramesUntil([&] { return overCap.arrived; }));
    EXPECT_TRUE(atCap.succeeded);
    EXPECT_EQ(atCap.body.size(), cap);
    EXPECT_FALSE(overCap.succeeded);
    EXPECT_TRUE(overCap.body.empty()) << "a cut-off body is not handed on";
}

// A peer that never answers holds up neither the other requests nor, past the total time-out,
// its own caller.
TEST_F(HttpClientTest, ExchangesRunSideBySideAndTheTotalTimeOutEndsAStalledOne) {
    LoopbackHttpServer silent({{"", true}});
    LoopbackHttpServer quick({{LoopbackHttpServer::response(200, "OK", "quick")}});
    HttpClient* client = HttpClient::getInstance();
    // Far beyond the total time-out, so only the total one can end the stalled exchange within the
    // bounds checked below.
    client->setTimeoutForRead(30);
    client->setTimeoutForTotal(1);
    Delivery stalled, fast;
    const auto started = std::chrono::steady_clock::now();
    // The stalled request goes first: a client that ran one exchange at a time would keep the
    // quick one waiting behind it.
    client->send(request(silent.url("/stall"), "/stall", stalled));
    client->send(request(quick.url("/quick"), "/quick", fast));

    ASSERT_TRUE(runFramesUntil([&] { return fast.arrived; }));
    EXPECT_FALSE(stalled.arrived);
    EXPECT_EQ(fast.body, "quick");
    ASSERT_TRUE(runFramesUntil([&] { return stalled.arrived; }, 5));
    const auto took = std::chrono::steady_clock::now() - started;
    EXPECT_FALSE(stalled.succeeded);
    EXPECT_EQ(stalled.code, -1);
    // The lower bound sits a little under the one-second time-out to allow for timer rounding. The
    // upper one leaves room for a slow machine, yet stays far from the 30-second read time-out.
    EXPECT_GE(took, std::chrono::milliseconds(900));
    EXPECT_LT(took, std::chrono::seconds(4));
}

// Both requests go to one server and may connect in either order, so their replies could change
// places. The test therefore checks that both arrived and not which body went where.
TEST_F(HttpClientTest, WaitingForResponsesMakesTheNextFrameDeliverThem) {
    LoopbackHttpServer server({{LoopbackHttpServer::response(200, "OK", "one")},
                               {LoopbackHttpServer::response(200, "OK", "two")}});
    LoopbackHttpServer silent({{"", true}});
    HttpClient* client = HttpClient::getInstance();
    // With nothing in flight there is nothing to wait for, so even a wait of zero succeeds.
    EXPECT_TRUE(client->waitForResponses(0));
    Delivery one, two, never;
    client->send(request(server.url("/1"), "/1", one));
    client->send(request(server.url("/2"), "/2", two));
    ASSERT_TRUE(client->waitForResponses(5000));
    // Waiting only lets the exchanges finish; the callbacks still run in a frame, and a single one
    // is enough for both.
    EXPECT_FALSE(one.arrived);
    director().mainLoop(testing::kFrame);
    EXPECT_TRUE(one.arrived && two.arrived);

    client->send(request(silent.url("/never"), "/never", never));
    // The silent exchange is still open when the wait runs out, which the result reports. TearDown
    // then destroys the client with it pending.
    EXPECT_FALSE(client->waitForResponses(200));
}

TEST_F(HttpClientTest, ShutdownAbortsAPendingExchangeAndNothingArrivesAfter) {
    LoopbackHttpServer silent({{"", true}});
    Delivery got;
    HttpClient::getInstance()->send(request(silent.url("/hang"), "/hang", got));
    while (silent.received().empty()) std::this_thread::sleep_for(std::chrono::milliseconds(5));

    // The server has recorded the request by now, so the exchange is really under way and not just
    // queued.
    const auto started = std::chrono::steady_clock::now();
    // Has to break off the exchange instead of waiting for an answer that never comes. TearDown
    // calls this again, so a repeated call must work.
    HttpClient::destroyInstance();
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(5));
    // A response still queued for delivery would reach the callback in one of these frames.
    for (int i = 0; i < 10; ++i) director().mainLoop(testing::kFrame);
    EXPECT_FALSE(got.arrived);
}

// The result is how a caller learns that a path is wrong: a file that is missing and one that
// holds no certificate are both refused.
TEST_F(HttpClientTest, OnlyAReadablePemFileBecomesTrusted) {
    const std::string dir = ::testing::TempDir();
    const std::string notPem = dir + "/not-a-certificate.txt";
    FILE* file = std::fopen(notPem.c_str(), "w");
    std::fputs("hello", file);
    std::fclose(file);

    HttpClient* client = HttpClient::getInstance();
    EXPECT_FALSE(client->setExtraTrustedCertificate(dir + "/missing.pem"));
    EXPECT_FALSE(client->setExtraTrustedCertificate(notPem));
    EXPECT_TRUE(client->setExtraTrustedCertificate(""));
}

}  // namespace
}  // namespace engine
