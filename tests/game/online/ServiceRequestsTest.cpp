// What the four requests put on the wire, their preconditions, and the two special answers.
#include <openssl/evp.h>

#include <map>
#include <string>

#include "OnlineTestSupport.h"
#include "engine/scene/Scene.h"
#include "game/online/DailyBonusClaim.h"
#include "game/online/ServiceQueries.h"
#include "game/protection/BuildSettings.h"

namespace {

using game::testing::OnlineTest;
using game::testing::TestWebServer;

// The checksum worked out here with the crypto library itself, not with the game's helper.
std::string md5OfSaltAnd(const std::string& text) {
    // The salt goes in front of the text; the digest depends on that order, so swapping the two
    // would fail every checksum comparison below.
    const std::string input = std::string(BuildSettings::checksumSalt()) + text;
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    EVP_Digest(input.data(), input.size(), digest, &length, EVP_md5(), nullptr);
    char hex[2 * EVP_MAX_MD_SIZE + 1] = {};
    // Byte i fills positions 2i and 2i+1, and its terminator is overwritten by the next pair. The
    // padding matters: byte 10 must give "0a", not "a". MD5's 16 bytes make 32 digits.
    for (unsigned int i = 0; i < length; ++i) std::snprintf(hex + 2 * i, 3, "%02x", digest[i]);
    return hex;
}

class ServiceRequests : public OnlineTest {
protected:
    GameBaseLayer* openLayer() {
        GameBaseLayer* layer = engine::createAutoreleased<GameBaseLayer>();
        engine::Scene* scene = engine::Scene::create();
        scene->addChild(layer);
        director().runWithScene(scene);
        runFrames(1);
        return layer;
    }
    // The cast turns a pointer to a GameBaseLayer member into the general callback type that the
    // request methods take; the layer passed beside it is the object it belongs to.
    static HttpResponseCallback handler() {
        return static_cast<HttpResponseCallback>(&GameBaseLayer::onHttpRequestCompleted);
    }
    // Issues all four requests without running a frame in between, so a caller can look at what
    // happened synchronously before any answer is handled.
    void sendAll(GameBaseLayer* layer, const char* token) {
        layer->requestCheckDailyBonus(layer, handler());
        layer->requestUpdateToken(layer, handler(), token);
        layer->requestInstallApps(layer, handler());
        layer->sendGetOnlineQuestion(layer, handler(), -7);
    }
    // Satisfied by `count` requests or more, so a test that needs an exact number must check the
    // size again afterwards.
    bool waitForRequests(size_t count) {
        return runFramesUntil([&] { return server.received().size() >= count; });
    }
};

TEST_F(ServiceRequests, LinksEncodeEveryValueInKeyOrder) {
    EXPECT_EQ(GameUtils::getApiLink("/p", nullptr), server.baseUrl() + "/p");
    const std::map<std::string, std::string> none;
    EXPECT_EQ(GameUtils::getApiLink("/p", &none), server.baseUrl() + "/p");
    // "b" is listed first on purpose: std::map iterates in key order, so "a" must still lead the
    // query.
    const std::map<std::string, std::string> pairs = {{"b", "2"}, {"a", "x y&z=#"}};
    EXPECT_EQ(GameUtils::getApiLink("/p", &pairs), server.baseUrl() + "/p?a=x%20y%26z%3D%23&b=2");

    struct Case {
        const char* raw;
        const char* encoded;
    };
    // Letters, digits and "-._~" pass unchanged. "+" has to become %2B because form-style query
    // decoding reads a bare plus as a blank, and "ệ" becomes three escapes, one for each of its
    // UTF-8 bytes.
    for (const Case& c : {Case{"AZaz09-._~", "AZaz09-._~"}, Case{"a+b/c?d", "a%2Bb%2Fc%3Fd"},
                          Case{"100%", "100%25"}, Case{"Việt", "Vi%E1%BB%87t"}, Case{"", ""}})
        EXPECT_EQ(GameUtils::percentEncode(c.raw), c.encoded) << c.raw;
}

// The device name has blanks, "&", "'" and "#": sent raw, they would cut the query short or
// start a fragment. The service decodes them back and checks the checksum over the raw values.
TEST_F(ServiceRequests, EachEndpointSendsItsKeysInOrderWithTheChecksumOfTheRawValues) {
    GameBaseLayer* layer = openLayer();
    sendAll(layer, "tok en&1");
    ASSERT_TRUE(waitForRequests(4));

    const std::string deviceName = "Bob & Alice's box #2";
    // Each checksum runs over the bare values joined without keys or separators: appVer "1.2" and
    // buildVer "34" enter as "1.234". For the daily bonus, language, country and timeZone are sent
    // but stay outside the sum. The question endpoint spells its key "checkSum", with a capital S.
    const std::map<std::string, std::string> expected = {
        // The claim id follows the checksum, which does not cover it.
        {"/checkDailyBonus",
         "/checkDailyBonus?uuid=dev-1&platform=linux&appVer=1.2&buildVer=34&os=Debian%2012"
         "&deviceName=Bob%20%26%20Alice%27s%20box%20%232&jailBroken=false&language=en&country=GB&timeZone=-5"
         "&checksum=" +
             md5OfSaltAnd("dev-1linux1.234Debian 12" + deviceName + "false") +
             "&claim=" + DailyBonusClaim::current(DailyBonusClaim::sharedStore())},
        {"/updateRemoteToken",
         "/updateRemoteToken?uuid=dev-1&token=tok%20en%261&checksum=" + md5OfSaltAnd("dev-1tok en&1")},
        {"/checkFoInstallApps",
         "/checkFoInstallApps?uuid=dev-1&platform=linux&checksum=" + md5OfSaltAnd("dev-1linux")},
        {"/getNewQuestion", "/getNewQuestion?level=-7&checkSum=" + md5OfSaltAnd("-7")},
    };
    // Requests are looked up by path, so the order in which they reach the server does not matter.
    for (const TestWebServer::Received& request : server.received()) {
        SCOPED_TRACE(request.path);
        // Asserted before at(), which would throw on an unknown path instead of reporting it.
        ASSERT_EQ(expected.count(request.path), 1u);
        EXPECT_EQ(request.target, expected.at(request.path));
        EXPECT_EQ(request.contentType, "application/json; charset=utf-8");
        if (request.path == "/checkDailyBonus") {
            ASSERT_EQ(request.params.count("deviceName"), 1u);
            // The decoded name must come back whole; a raw "&" would have ended the value after
            // "Bob ".
            EXPECT_EQ(request.params.find("deviceName")->second, deviceName);
        }
    }
    EXPECT_EQ(server.received().size(), 4u);
}

TEST_F(ServiceRequests, WithoutADeviceIdOnlyTheQuestionGoesOutAndTheInstallReportSaysSo) {
    for (const char* device : {"", R"({"platform":"linux"})"}) {
        SCOPED_TRACE(device);
        // An empty entry stands for having no device info at all; otherwise the JSON is loaded,
        // and that one lacks only the UID among the two fields the install report sends.
        if (*device)
            setDevice(device);
        else
            GameBaseLayer::setDeviceInfo(nullptr);
        GameBaseLayer* layer = openLayer();
        sendAll(layer, "tok");
        // Read before any further frame runs, so the message has to come from the call itself and
        // not from a server's answer.
        const PopUp popUp = popUpOn(layer);
        ASSERT_TRUE(popUp.shown);
        EXPECT_EQ(popUp.title, "Information");
        EXPECT_EQ(popUp.text, "System Error");
        ASSERT_TRUE(waitForRequests(1));
        // The wait ends at the first request; these extra frames give a request that should have
        // been held back time to arrive and be counted.
        runFrames(10);
        ASSERT_EQ(server.received().size(), 1u);
        EXPECT_EQ(server.received()[0].path, "/getNewQuestion");
        director().reset();
        // The server outlives the round, so without this the next round would start with one
        // request already counted.
        server.clearReceived();
    }
}

// Maintenance and a required update are told even on a muted endpoint, and stop the routing.
TEST_F(ServiceRequests, MaintenanceAndARequiredUpdateComeBeforeTheStatus) {
    struct Case {
        const char* body;
        const char* title;
        const char* text;
    };
    // The first two bodies carry status 0, so the maintenance flag has to win over a successful
    // status; the second has no message and expects the standard text. In the third, the message
    // "game_out_date" is also the text shown.
    const Case cases[] = {
        {R"({"status":0,"data":{"isMaintain":true,"message":"Back at five"}})", "Information",
         "Back at five"},
        {R"({"status":0,"data":{"isMaintain":true}})", "Information",
         "Hệ thống đang bảo trì. Xin bạn vui lòng hãy quay lại sau ít phút."},
        {R"({"status":1,"message":"game_out_date","data":{"download":"https://store.example/ovi"}})",
         "Update New Version", "game_out_date"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        const int gems = GlobalConstant::totalGem;
        // Zeroed in each round so that a non-zero value after the answer can only come from this
        // round.
        GlobalConstant::lastCheckDailyBonus = 0;
        // Replaces the previous round's reply for the same path, and must be in place before the
        // request goes out.
        server.setReply("/checkDailyBonus", {200, c.body});
        GameBaseLayer* layer = openLayer();
        layer->requestCheckDailyBonus(layer, handler());
        ASSERT_TRUE(runFramesUntil([&] { return popUpOn(layer).shown; }));
        const PopUp popUp = popUpOn(layer);
        EXPECT_EQ(popUp.title, c.title);
        EXPECT_EQ(popUp.text, c.text);
        // An unchanged gem total shows that the status 0 answers credited nothing.
        EXPECT_EQ(GlobalConstant::totalGem, gems);
        EXPECT_EQ(GlobalConstant::lastCheckDailyBonus, 0) << "the bonus handler ran";
        director().reset();
    }
}

TEST_F(ServiceRequests, DownloadOpensTheUpdateLinkAndNoMessageGivesTheStandardText) {
    GameBaseLayer* layer = openLayer();
    layer->showForceUpdateMessage("", "https://store.example/ovi");
    PopUp popUp = popUpOn(layer);
    EXPECT_EQ(popUp.title, "Update New Version");
    EXPECT_EQ(popUp.text, "You need update latest version to continue.");
    EXPECT_EQ(popUp.box->getOkButton()->getTitleText(), "Download");
    pressOk(popUp);
    // The opened link is read from the recorded host calls, whose first argument is the address;
    // exactly one call means a single press opens it once.
    const auto opened = callsOf("openURL");
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(std::get<std::string>(opened[0][0]), "https://store.example/ovi");
    // Pressing the button must leave the player where they are, without opening the menu.
    EXPECT_EQ(menusOpened, 0);
}

}  // namespace
