#include <gtest/gtest.h>
#include <httplib.h>
#include <json/json.h>

#include <atomic>
#include <fstream>
#include <mutex>
#include <sstream>
#include <thread>

#include "ServiceTestSupport.h"
#include "service/Database.h"
#include "service/WebService.h"

namespace service {
namespace {

using servicetest::dailyBonusTarget;
using servicetest::tokenTarget;

Json::Value parse(const std::string& text) {
    Json::Value root;
    Json::CharReaderBuilder builder;
    std::string errors;
    std::istringstream stream(text);
    EXPECT_TRUE(Json::parseFromStream(builder, stream, &root, &errors)) << text;
    return root;
}

std::string readAll(const std::string& path) {
    std::ifstream file(path);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// The real service over HTTPS on a loopback port; its log lines kept for the test.
class ServerTest : public ::testing::Test {
protected:
    ServerTest()
        : _log(LogLevel::DEBUG, [this](const std::string& line) {
              std::lock_guard<std::mutex> lock(_linesMutex);
              _lines.push_back(line);
          }) {}

    ServiceConfig config() {
        ServiceConfig config;
        config.bindAddress = "127.0.0.1";
        config.port = 0;
        config.databasePath = _dir.file("service.db");
        config.settings.checksumSalt = servicetest::kSalt;
        return config;
    }
    void startService(ServiceConfig config) {
        _service = std::make_unique<WebService>(std::move(config), _log);
        std::string error;
        ASSERT_TRUE(_service->start(error)) << error;
    }
    void SetUp() override { startService(config()); }

    std::unique_ptr<httplib::SSLClient> client() {
        auto made = std::make_unique<httplib::SSLClient>("127.0.0.1", _service->port());
        made->set_ca_cert_path(_service->certificateFile().c_str());
        made->enable_server_certificate_verification(true);
        made->set_read_timeout(10, 0);
        return made;
    }
    std::vector<std::string> lines() {
        std::lock_guard<std::mutex> lock(_linesMutex);
        return _lines;
    }

    servicetest::TempDir _dir;
    std::mutex _linesMutex;
    std::vector<std::string> _lines;
    AccessLog _log;
    std::unique_ptr<WebService> _service;
};

TEST_F(ServerTest, BurstOf200RequestsFrom20ClientsGrantsEachDeviceOnce) {
    constexpr int kClients = 20, kRequestsEach = 10, kDevices = 50;
    std::atomic<int> failures{0}, gems{0};
    std::vector<std::thread> clients;
    for (int c = 0; c < kClients; ++c) {
        clients.emplace_back([&, c] {
            auto https = client();
            for (int i = 0; i < kRequestsEach; ++i) {
                // Each device is asked for by four different clients at about the same time.
                const std::string device = "device-" + std::to_string((c * kRequestsEach + i) % kDevices);
                const auto answer = https->Get(dailyBonusTarget(device).c_str());
                if (!answer || answer->status != 200) {
                    ++failures;
                    continue;
                }
                const Json::Value envelope = parse(answer->body);
                if (envelope["status"].asInt() != 0) ++failures;
                gems += envelope["data"]["reward"].asInt();
            }
        });
    }
    for (std::thread& t : clients) t.join();
    EXPECT_EQ(failures.load(), 0);
    EXPECT_EQ(gems.load(), kDevices * 5);
    std::string error;
    auto database = Database::open(_dir.file("service.db"), error);
    const auto grants = database->query("SELECT count(*), count(DISTINCT device_id) FROM daily_bonus_grants");
    ASSERT_TRUE(grants);
    EXPECT_EQ(grants->front()[0], Database::Value(int64_t{kDevices}));
    EXPECT_EQ(grants->front()[1], Database::Value(int64_t{kDevices}));
}

TEST_F(ServerTest, RestartKeepsTheDatabaseAndTheCertificate) {
    auto https = client();
    ASSERT_EQ(parse(https->Get(dailyBonusTarget("phone").c_str())->body)["data"]["reward"].asInt(), 5);
    ASSERT_EQ(parse(https->Get(tokenTarget("phone", "tok-1").c_str())->body)["status"].asInt(), 0);
    const std::string certificate = readAll(_service->certificateFile());
    https.reset();
    _service->stop();

    startService(config());
    EXPECT_EQ(readAll(_service->certificateFile()), certificate);
    EXPECT_EQ(parse(client()->Get(dailyBonusTarget("phone").c_str())->body)["data"]["reward"].asInt(), 0);
    std::string error;
    auto database = Database::open(_dir.file("service.db"), error);
    EXPECT_EQ(database->query("SELECT token FROM push_tokens")->front().front(), Database::Value("tok-1"));
}

TEST_F(ServerTest, RequestsTheHttpLayerRefusesGetA400Envelope) {
    auto https = client();
    const struct {
        const char* what;
        httplib::Result answer;
    } cases[] = {
        {"body too large", https->Post("/checkDailyBonus", std::string(4000, 'x'), "text/plain")},
        {"target too long", https->Get(("/checkDailyBonus?pad=" + std::string(9000, 'a')).c_str())},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(c.answer) << c.what;
        EXPECT_EQ(c.answer->status, 400) << c.what;
        const Json::Value envelope = parse(c.answer->body);
        EXPECT_EQ(envelope["status"].asInt(), 1) << c.what;
        EXPECT_EQ(envelope["message"].asString(), "Bad request: the request is too large.") << c.what;
    }
    const auto missing = https->Get("/favicon.ico");
    ASSERT_TRUE(missing);
    EXPECT_EQ(missing->status, 404);
    EXPECT_EQ(parse(missing->body)["message"].asString(), "Unknown path.");
}

TEST_F(ServerTest, TheLogHoldsNoTokenChecksumOrSalt) {
    const std::string token = "SECRET-PUSH-TOKEN-5f3a";
    const std::string tokenRequest = tokenTarget("phone", token);
    const std::string checksum = tokenRequest.substr(tokenRequest.rfind('=') + 1);
    auto https = client();
    https->Get(tokenRequest.c_str());
    https->Get((tokenRequest + "x").c_str());               // a bad checksum
    https->Get(("/" + token + "?token=" + token).c_str());  // an unknown path naming it
    https->Get(("/updateRemoteToken?uuid=p&token=" + token + "&token=" + token).c_str());  // malformed
    https.reset();
    _service->stop();

    const std::vector<std::string> logged = lines();
    ASSERT_GE(logged.size(), 6u);  // listening, four requests, stopped
    int requests = 0;
    for (const std::string& line : logged) {
        EXPECT_EQ(line.find(token), std::string::npos) << line;
        EXPECT_EQ(line.find(checksum), std::string::npos) << line;
        EXPECT_EQ(line.find(servicetest::kSalt), std::string::npos) << line;
        const Json::Value entry = parse(line);
        EXPECT_TRUE(entry.isMember("time") && entry.isMember("level") && entry.isMember("event")) << line;
        requests += entry["event"].asString() == "request";
    }
    EXPECT_EQ(requests, 4);
}

TEST_F(ServerTest, PlainHttpOnlyOnLoopbackAndHttpsIsVerified) {
    ServiceConfig open = config();
    open.plainHttp = true;
    open.bindAddress = "0.0.0.0";
    WebService refused(open, _log);
    std::string error;
    EXPECT_FALSE(refused.start(error));
    EXPECT_NE(error.find("loopback"), std::string::npos) << error;

    ServiceConfig local = config();
    local.plainHttp = true;
    local.databasePath = _dir.file("plain.db");
    WebService plain(local, _log);
    ASSERT_TRUE(plain.start(error)) << error;
    EXPECT_EQ(plain.baseUrl().rfind("http://127.0.0.1:", 0), 0u) << plain.baseUrl();
    const auto answer = httplib::Client("127.0.0.1", plain.port()).Get(dailyBonusTarget("p").c_str());
    ASSERT_TRUE(answer);
    EXPECT_EQ(parse(answer->body)["data"]["reward"].asInt(), 5);

    // The HTTPS service's certificate is not one the system trusts.
    httplib::SSLClient untrusting("127.0.0.1", _service->port());
    untrusting.enable_server_certificate_verification(true);
    EXPECT_FALSE(untrusting.Get("/getNewQuestion"));
}

}  // namespace
}  // namespace service
