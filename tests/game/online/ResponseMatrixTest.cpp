// Every kind of answer on every endpoint, over loopback through the real HTTP client: the
// pop-up (title and text) or the silence the player gets, and whether its OK returns to the menu.
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "OnlineTestSupport.h"
#include "tests/engine/network/LoopbackHttpServer.h"
#include "engine/scene/Scene.h"
#include "game/online/ServiceQueries.h"

namespace {

using game::testing::OnlineTest;
using game::testing::TestWebServer;

// Records what reaches the success handlers and counts the answers handled.
class ProbeLayer : public GameBaseLayer {
public:
    static ProbeLayer* create() { return engine::createAutoreleased<ProbeLayer>(); }
    // The count goes up only after the base handler has returned, so a test that sees answers
    // reach 1 can check the pop-up and the success list straight away.
    void onHttpRequestCompleted(engine::HttpClient* client, engine::HttpResponse* response) override {
        GameBaseLayer::onHttpRequestCompleted(client, response);
        ++answers;
    }
    // These overrides do not call the base handlers. A success therefore leaves only an entry in
    // the list, with a leading word that tells which handler ran.
    void onSuccessGetDailyBonus(const std::string& data) override { successes.push_back("daily " + data); }
    void onSuccessUpdateRemoteToken() override { successes.push_back("token"); }
    void onReceivedInstallAppLink(const char* data) override {
        successes.push_back(std::string("install ") + data);
    }
    void onSuccessGetNewQuestionInfo(const std::string& data) override {
        successes.push_back("question " + data);
    }

    void send(const char* path) {
        // The pointer names the base method, but calling a virtual method through it still reaches
        // the override above, so the answer is counted.
        const HttpResponseCallback callback =
            static_cast<HttpResponseCallback>(&GameBaseLayer::onHttpRequestCompleted);
        // Copied into a string so that the comparisons below look at the text and not at pointer
        // addresses.
        const std::string which = path;
        if (which == ServiceQueries::PATH_CHECK_DAILY_BONUS) requestCheckDailyBonus(this, callback);
        if (which == ServiceQueries::PATH_UPDATE_REMOTE_TOKEN) requestUpdateToken(this, callback, "tok");
        if (which == ServiceQueries::PATH_CHECK_INSTALL_APPS) requestInstallApps(this, callback);
        if (which == ServiceQueries::PATH_GET_NEW_QUESTION) sendGetOnlineQuestion(this, callback, 3);
    }

    int answers = 0;
    std::vector<std::string> successes;
};

constexpr const char* LOST = "Lost Connection, please check your network and try again later.";

// What the player sees: nothing (empty title), or a box; `menu` when its OK pushes the menu.
struct Seen {
    // Empty stands for no box at all. The word "success" is a marker the test checks for, not a
    // title that appears on screen.
    const char* title;
    const char* text;
    bool menu;
};
constexpr Seen SILENT{"", "", false};
constexpr Seen SUCCESS{"success", "", false};  // the endpoint's success handler runs, nothing shows

// CUT_OFF: the service dies half-way through its answer.
enum class Transport { SERVER, REFUSED, NEVER_ANSWERS, CUT_OFF };

// One way for the service to behave, with the outcome expected from three groups of endpoints. The
// two muted ones share a column because they must react alike.
struct Case {
    const char* name;
    Transport transport;
    int code;
    const char* body;
    Seen muted;     // "/checkDailyBonus" and "/updateRemoteToken"
    Seen install;   // "/checkFoInstallApps"
    Seen question;  // "/getNewQuestion"
};

// Where the columns differ is the point of the table. After a 404 or 500 the question's OK goes to
// the menu but the install check's does not, and a lost connection has a different title on each.
// Status 1 and status 2 both show the service's message, but only status 1 leads to the menu.
const Case CASES[] = {
    {"status0", Transport::SERVER, 200, R"({"status":0,"message":"","data":{"k":1}})", SUCCESS, SUCCESS,
     SUCCESS},
    {"status1",
     Transport::SERVER,
     200,
     R"({"status":1,"message":"Account locked"})",
     SILENT,
     {"Information", "Account locked", true},
     {"Information", "Account locked", true}},
    {"status2",
     Transport::SERVER,
     200,
     R"({"status":2,"message":"Try again tomorrow"})",
     SILENT,
     {"Information", "Try again tomorrow", false},
     {"Information", "Try again tomorrow", false}},
    {"status3",
     Transport::SERVER,
     200,
     R"({"status":3,"message":"odd"})",
     SILENT,
     {"Information", "Unknown Error", true},
     {"Information", "Unknown Error", true}},
    {"http204",
     Transport::SERVER,
     204,
     "",
     SILENT,
     {"Information", "Unknown Error", false},
     {"Information", "Unknown Error", false}},
    {"http302",
     Transport::SERVER,
     302,
     "",
     SILENT,
     {"Information", "Unknown Error", false},
     {"Information", "Unknown Error", false}},
    {"http404",
     Transport::SERVER,
     404,
     "gone",
     SILENT,
     {"Information", "System Error", false},
     {"Information", "System Error", true}},
    {"http500",
     Transport::SERVER,
     500,
     "boom",
     SILENT,
     {"Information", "System Error", false},
     {"Information", "System Error", true}},
    // Reported even on the muted endpoints.
    {"notJson",
     Transport::SERVER,
     200,
     "Service Unavailable",
     {"Information", "System Error", false},
     {"Information", "System Error", false},
     {"Information", "System Error", false}},
    {"refused",
     Transport::REFUSED,
     0,
     "",
     SILENT,
     {"Network Error", LOST, false},
     {"Information", LOST, true}},
    {"cutOff", Transport::CUT_OFF, 0, "", SILENT, {"Network Error", LOST, false}, {"Information", LOST, true}},
    {"timeOut",
     Transport::NEVER_ANSWERS,
     0,
     "",
     SILENT,
     {"Network Error", LOST, false},
     {"Information", LOST, true}},
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the same namespace as
// Case. Without it a failure would print the struct as raw bytes.
void PrintTo(const Case& c, std::ostream* out) {
    *out << c.name;
}

const char* const PATHS[] = {ServiceQueries::PATH_CHECK_DAILY_BONUS, ServiceQueries::PATH_UPDATE_REMOTE_TOKEN,
                             ServiceQueries::PATH_CHECK_INSTALL_APPS, ServiceQueries::PATH_GET_NEW_QUESTION};

// OnlineTest already derives from ::testing::Test, so only the parameter interface is added.
// TestWithParam would bring in a second Test base.
class ResponseMatrix : public OnlineTest,
                       public ::testing::WithParamInterface<std::tuple<const char*, Case>> {};

TEST_P(ResponseMatrix, ShowsWhatTheEndpointCallsFor) {
    const auto& [path, c] = GetParam();
    const std::string endpoint = path;
    const bool muted = endpoint == ServiceQueries::PATH_CHECK_DAILY_BONUS ||
                       endpoint == ServiceQueries::PATH_UPDATE_REMOTE_TOKEN;
    const Seen expected = muted                                                 ? c.muted
                          : endpoint == ServiceQueries::PATH_CHECK_INSTALL_APPS ? c.install
                                                                                : c.question;
    // Declared outside the branch so that the server object lives until the end of the test, past
    // the request that needs it.
    std::unique_ptr<engine::testing::LoopbackHttpServer> dying;
    if (c.transport == Transport::CUT_OFF) {
        // The header promises 60 bytes but only 11 follow, so the client is left with an
        // incomplete body despite the 200 status line.
        dying = std::make_unique<engine::testing::LoopbackHttpServer>(std::vector<engine::testing::LoopbackHttpServer::Reply>{
            {"HTTP/1.1 200 OK\r\nContent-Length: 60\r\n\r\n{\"status\":0"}});
        // Replaces the address set up by the fixture, whose tear-down restores the one saved
        // before the test.
        GameUtils::setApiBaseUrl(dying->url(""));
    } else if (c.transport == Transport::REFUSED) {
        GameUtils::setApiBaseUrl("http://127.0.0.1:" + std::to_string(TestWebServer::refusedPort()));
    } else {
        // For a reply that never comes, the client's one-second total time-out ends the wait, well
        // within the six seconds allowed to runFramesUntil below.
        server.setReply(path, {c.code, c.body, c.transport == Transport::NEVER_ANSWERS});
    }
    ProbeLayer* layer = ProbeLayer::create();
    engine::Scene* scene = engine::Scene::create();
    scene->addChild(layer);
    director().runWithScene(scene);
    runFrames(1);

    layer->send(path);
    ASSERT_TRUE(runFramesUntil([&] { return layer->answers == 1; }));
    const PopUp popUp = popUpOn(layer);
    if (std::string(expected.title) == "success") {
        EXPECT_FALSE(popUp.shown) << popUp.title << " / " << popUp.text;
        ASSERT_EQ(layer->successes.size(), 1u);
        // The token handler receives no data, so its own marker is looked for. The others must
        // contain the "k" key of the status0 body, which proves that the data was passed on.
        EXPECT_NE(layer->successes[0].find(endpoint == ServiceQueries::PATH_UPDATE_REMOTE_TOKEN ? "token"
                                                                                                : "\"k\""),
                  std::string::npos)
            << layer->successes[0];
        return;
    }
    // From here on the answer counts as a failure, shown or silent, and must not have reached a
    // success handler.
    EXPECT_TRUE(layer->successes.empty());
    if (std::string(expected.title).empty()) {
        EXPECT_FALSE(popUp.shown) << popUp.title << " / " << popUp.text;
        return;
    }
    ASSERT_TRUE(popUp.shown);
    EXPECT_EQ(popUp.title, expected.title);
    EXPECT_EQ(popUp.text, expected.text);
    pressOk(popUp);
    // The fixture sets the counter to zero and raises it for each menu scene created, so opening
    // the menu twice fails as surely as not opening it.
    EXPECT_EQ(menusOpened, expected.menu ? 1 : 0);
}

// Crosses 4 paths with 12 cases, giving 48 tests, so a new row in CASES is run against every
// endpoint.
INSTANTIATE_TEST_SUITE_P(AllEndpoints, ResponseMatrix,
                         ::testing::Combine(::testing::ValuesIn(PATHS), ::testing::ValuesIn(CASES)),
                         [](const auto& test) {
                             // Adding 1 skips the leading slash, which a test name may not
                             // contain: "/checkDailyBonus" with status0 becomes
                             // checkDailyBonus_status0.
                             return std::string(std::get<0>(test.param) + 1) + "_" +
                                    std::get<1>(test.param).name;
                         });

}  // namespace
