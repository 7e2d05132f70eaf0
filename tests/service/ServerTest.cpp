/*
 * Starts the real service inside the test process and checks it from outside, through its HTTP
 * answers, its log lines and its SQLite file. The fixture starts an HTTPS service before each
 * test; tests that need plain HTTP, another file or a web root alter the fixture's config, then
 * replace that service or run a second one beside it. Log lines collect in a vector guarded by a
 * mutex and are read back as JSON. Tests that judge the whole log stop the service first, so that
 * its last lines are in. Database checks open the file on a connection of their own.
 */
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <json/json.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <random>
#include <sstream>
#include <thread>

#include "ServiceTestSupport.h"
#include "service/Database.h"
#include "service/WebService.h"

namespace service {
namespace {

using servicetest::dailyBonusTarget;
using servicetest::parse;
using servicetest::tokenTarget;

// Reads in binary so that certificates and database files compare byte for byte. A file that
// cannot be opened gives an empty string, not an error.
std::string readAll(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// Sends `request` as it is to a plain-HTTP port and gives what came back before the close.
std::string rawExchange(int port, const std::string& request) {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    inet_pton(AF_INET, "127.0.0.1", &address.sin_addr);
    std::string answer;
    // A failed connect or a short send leaves the answer empty, which the callers' checks then
    // report.
    if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
        send(fd, request.data(), request.size(), 0) == static_cast<ssize_t>(request.size())) {
        char buffer[4096];
        // Reads until the peer closes or an error comes, with no timeout of its own. The request
        // should therefore carry "Connection: close", or this waits for as long as the service
        // keeps the connection open.
        for (ssize_t got; (got = recv(fd, buffer, sizeof buffer, 0)) > 0;) answer.append(buffer, got);
    }
    close(fd);
    return answer;
}

// The real service over HTTPS on a loopback port; its log lines kept for the test.
class ServerTest : public ::testing::Test {
protected:
    // The sink can be called from the service's own threads while the test reads the lines, so
    // both sides take the mutex.
    ServerTest()
        : _log(LogLevel::DEBUG, [this](const std::string& line) {
              std::lock_guard<std::mutex> lock(_linesMutex);
              _lines.push_back(line);
          }) {}

    ServiceConfig config() {
        ServiceConfig config;
        config.bindAddress = "127.0.0.1";
        // Port 0 lets the system pick a free port, which is known only after the start, through
        // port().
        config.port = 0;
        config.databasePath = _dir.file("service.db");
        config.settings.checksumSalt = servicetest::kSalt;
        // The locked-file test waits this out once per request that meets the lock.
        config.storeOptions.lockWait = std::chrono::milliseconds(100);
        return config;
    }
    // Replaces the running service: the assignment destroys the old one before the new one is
    // started. The ASSERT here leaves only this function. Called from SetUp, a failure also keeps
    // the test body from running; called from a test, it does not stop that test.
    void startService(ServiceConfig config) {
        _service = std::make_unique<WebService>(std::move(config), _log);
        std::string error;
        ASSERT_TRUE(_service->start(error)) << error;
    }
    void SetUp() override { startService(config()); }

    // Trusts exactly the certificate the current service uses, and is bound to its current port.
    // After startService a new client is needed, since the port may have changed.
    std::unique_ptr<httplib::SSLClient> client() {
        auto made = std::make_unique<httplib::SSLClient>("127.0.0.1", _service->port());
        made->set_ca_cert_path(_service->certificateFile().c_str());
        made->enable_server_certificate_verification(true);
        made->set_read_timeout(10, 0);
        return made;
    }
    // Hands out a copy taken under the lock, so callers can go through it while the service keeps
    // logging.
    std::vector<std::string> lines() {
        std::lock_guard<std::mutex> lock(_linesMutex);
        return _lines;
    }
    // The logged requests answered with `http`.
    std::vector<Json::Value> requestsLogged(int http) {
        std::vector<Json::Value> found;
        for (const std::string& line : lines()) {
            const Json::Value entry = parse(line);
            if (entry["event"] == "request" && entry["http"] == http) found.push_back(entry);
        }
        return found;
    }

    servicetest::TempDir _dir;
    // The order of these members matters: the log's sink uses the mutex and the vector, and the
    // service uses the log. Destruction runs backwards, so a service that logs while it stops
    // still finds all three alive.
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
        // The client number is captured by value because the loop goes on changing it. The
        // counters are captured by reference, which holds because the threads are joined before
        // they go out of scope. Each thread has a client of its own.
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
    // 200 requests over 50 devices make four for each: device-0, for example, is the first request
    // of clients 0, 5, 10 and 15. Only one of the four may bring the 5 gems and the others 0, so
    // the sum is 250. A double grant would raise it.
    EXPECT_EQ(gems.load(), kDevices * 5);
    std::string error;
    auto database = Database::open(_dir.file("service.db"), error);
    // Equal counts of rows and of distinct devices show that the table itself holds one grant per
    // device, whatever the answers said.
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

    // The same config names the same files, so the new service must take up the old database and
    // certificate. The reward of 0 below proves that the grant made before the restart is still
    // known.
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
    // The same client goes on after the two refusals, and an unknown path gets its 404 with the
    // same kind of JSON envelope.
    const auto missing = https->Get("/favicon.ico");
    ASSERT_TRUE(missing);
    EXPECT_EQ(missing->status, 404);
    EXPECT_EQ(parse(missing->body)["message"].asString(), "Unknown path.");
}

TEST_F(ServerTest, TheLogHoldsNoTokenChecksumOrSalt) {
    const std::string token = "SECRET-PUSH-TOKEN-5f3a";
    const std::string tokenRequest = tokenTarget("phone", token);
    // Takes what follows the last "=", which relies on the checksum being the final parameter of
    // the target.
    const std::string checksum = tokenRequest.substr(tokenRequest.rfind('=') + 1);
    auto https = client();
    https->Get(tokenRequest.c_str());
    https->Get((tokenRequest + "x").c_str());               // a bad checksum
    https->Get(("/" + token + "?token=" + token).c_str());  // an unknown path naming it
    https->Get(("/updateRemoteToken?uuid=p&token=" + token + "&token=" + token).c_str());  // malformed
    https.reset();
    // Stopping first puts the closing line and all four requests in the log before it is copied.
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
        // The comparison adds 1 or 0. The refused requests count too: a bad checksum, an unknown
        // path and a malformed query must each leave one line, without the secret they carried.
        requests += entry["event"].asString() == "request";
    }
    EXPECT_EQ(requests, 4);
}

TEST_F(ServerTest, PlainHttpOnlyOnLoopbackAndHttpsIsVerified) {
    ServiceConfig open = config();
    open.plainHttp = true;
    open.bindAddress = "0.0.0.0";
    // This service and the one below run beside the fixture's. Binding plain HTTP to all
    // interfaces must fail in start, with an error that names the reason.
    WebService refused(open, _log);
    std::string error;
    EXPECT_FALSE(refused.start(error));
    EXPECT_NE(error.find("loopback"), std::string::npos) << error;

    ServiceConfig local = config();
    local.plainHttp = true;
    // The fixture's service has service.db open, so the second one gets a file of its own, where
    // device "p" has no grant yet.
    local.databasePath = _dir.file("plain.db");
    WebService plain(local, _log);
    ASSERT_TRUE(plain.start(error)) << error;
    EXPECT_EQ(plain.baseUrl().rfind("http://127.0.0.1:", 0), 0u) << plain.baseUrl();
    const auto answer = httplib::Client("127.0.0.1", plain.port()).Get(dailyBonusTarget("p").c_str());
    ASSERT_TRUE(answer);
    EXPECT_EQ(parse(answer->body)["data"]["reward"].asInt(), 5);

    // The HTTPS service's certificate is not one the system trusts.
    httplib::SSLClient untrusting("127.0.0.1", _service->port());
    // No CA file is given here, unlike in client(), so the handshake fails and the result is
    // empty: there is no HTTP status to check.
    untrusting.enable_server_certificate_verification(true);
    EXPECT_FALSE(untrusting.Get("/getNewQuestion"));
}

// A game that quits at once stops its service right after the start; that stop used to find the
// accept loop not yet running, do nothing, and hang in the join.
TEST_F(ServerTest, AStopRightAfterTheStartReturns) {
    std::atomic<bool> done{false};
    // The starts and stops run on a thread of their own so that the test thread can watch the
    // clock. Thirty rounds give a fault that depends on timing many chances to show.
    std::thread runs([&] {
        for (int i = 0; i < 30; ++i) {
            WebService service(config(), _log);
            std::string error;
            if (!service.start(error)) ADD_FAILURE() << error;
            service.stop();
        }
        done = true;
    });
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!done && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    if (!done) {
        // The hung thread cannot be joined: end the run so that the hang shows as a failure.
        std::fprintf(stderr, "a WebService stop right after its start hung\n");
        // Returning instead would destroy a std::thread that is still joinable, which calls
        // std::terminate. _Exit ends the process without running destructors, and the message
        // above says why.
        std::_Exit(1);
    }
    runs.join();
}

// A line the HTTP layer cannot read still gets the envelope, and its raw method reaches the log
// only as printable text: the log stays one valid JSON object a line.
TEST_F(ServerTest, ARequestLineOfRawBytesIsRefusedAndLoggedPrintably) {
    ServiceConfig local = config();
    local.plainHttp = true;
    local.databasePath = _dir.file("plain.db");
    // The raw socket speaks no TLS, so the fixture's HTTPS service is replaced by a plain one.
    startService(local);
    // The literal is split after \xfe because a hex escape takes all the hex digits that follow it
    // and would swallow the E of "ET".
    const std::string answer =
        rawExchange(_service->port(),
                    "G\xff\xfe"
                    "ET /checkDailyBonus HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n");
    ASSERT_EQ(answer.rfind("HTTP/1.1 400", 0), 0u) << answer;
    EXPECT_EQ(parse(answer.substr(answer.find("\r\n\r\n") + 4))["status"].asInt(), 1);
    const std::vector<Json::Value> refused = requestsLogged(400);
    ASSERT_EQ(refused.size(), 1u);
    // Each unprintable byte becomes four visible characters, a backslash, an x and two hex digits.
    // Parsing has already undone JSON's own escaping, so the backslashes compared here are part of
    // the logged text.
    EXPECT_EQ(refused[0]["method"].asString(), "G\\xFF\\xFEET");
}

// The browser edition's page and files from the same origin as the four paths, which the router
// still answers alone.
TEST_F(ServerTest, AWebRootServesTheGameBesideTheFourPaths) {
    const std::string web = _dir.file("web");
    std::filesystem::create_directories(web);
    std::string wasm(300 * 1024, '\0');  // several reads of the file
    // The fixed seed gives the same bytes on each run, and random content shows up a lost,
    // repeated or shifted block that a file of zeros would hide.
    std::mt19937 random(3);
    for (char& byte : wasm) byte = static_cast<char>(random());
    const std::string page = "<!doctype html><script src=game.js></script>";
    std::ofstream(web + "/index.html", std::ios::binary) << page;
    std::ofstream(web + "/game.wasm", std::ios::binary) << wasm;
    std::ofstream(web + "/game.js", std::ios::binary) << "let game;";
    // This is deliberately not gzip data: the service has to pass on the stored sibling without
    // looking into it.
    std::ofstream(web + "/game.js.gz", std::ios::binary) << "packed";
    ServiceConfig local = config();
    local.plainHttp = true;
    local.databasePath = _dir.file("plain.db");
    local.webRoot = web;
    startService(local);
    httplib::Client http("127.0.0.1", _service->port());

    const auto index = http.Get("/");
    ASSERT_TRUE(index);
    EXPECT_EQ(index->status, 200);
    EXPECT_EQ(index->get_header_value("Content-Type"), "text/html; charset=utf-8");
    EXPECT_EQ(index->get_header_value("Cache-Control"), "no-cache");
    EXPECT_EQ(index->body, page);
    // The query must neither change which file is found nor reach the log, where the last check of
    // this test looks for "SECRET".
    const auto game = http.Get("/game.wasm?token=SECRET-IN-QUERY");
    ASSERT_TRUE(game);
    EXPECT_EQ(game->status, 200);
    EXPECT_EQ(game->get_header_value("Content-Type"), "application/wasm");
    EXPECT_TRUE(game->body == wasm);
    // Sending back the ETag just received says that the client already has this content, so 304
    // comes without a body.
    const auto again = http.Get("/game.wasm", {{"If-None-Match", game->get_header_value("ETag")}});
    ASSERT_TRUE(again);
    EXPECT_EQ(again->status, 304);
    EXPECT_EQ(again->body, "");
    // Both ends of a byte range are included, so 70000-70009 is 10 bytes.
    const auto ranged = http.Get("/game.wasm", {{"Range", "bytes=70000-70009"}});
    ASSERT_TRUE(ranged);
    EXPECT_EQ(ranged->status, 206);
    EXPECT_EQ(ranged->body, wasm.substr(70000, 10));
    // The file has 307200 bytes, so this range starts past its end. The service then ignores the
    // range and sends the whole file with 200.
    const auto beyond = http.Get("/game.wasm", {{"Range", "bytes=900000-"}});
    ASSERT_TRUE(beyond);
    EXPECT_EQ(beyond->status, 200);
    EXPECT_TRUE(beyond->body == wasm);

    const auto bonus = http.Get(dailyBonusTarget("browser").c_str());
    ASSERT_TRUE(bonus);
    EXPECT_EQ(parse(bonus->body)["data"]["reward"].asInt(), 5);
    // A POST is refused on both kinds of path, but Allow differs: the API path takes GET alone, a
    // file also HEAD.
    const auto postedApi = http.Post("/checkDailyBonus", "", "text/plain");
    const auto postedFile = http.Post("/game.wasm", "", "text/plain");
    ASSERT_TRUE(postedApi && postedFile);
    EXPECT_EQ(postedApi->status, 405);
    EXPECT_EQ(postedApi->get_header_value("Allow"), "GET");
    EXPECT_EQ(postedFile->status, 405);
    EXPECT_EQ(postedFile->get_header_value("Allow"), "GET, HEAD");
    const auto missing = http.Get("/missing.js");
    ASSERT_TRUE(missing);
    EXPECT_EQ(missing->status, 404);
    EXPECT_EQ(parse(missing->body)["message"].asString(), "Unknown path.");

    // What goes out on the wire: HEAD's headers with no bytes after them, and the gzip sibling
    // exactly as stored, not compressed once more on the way.
    const auto wire = [&](const std::string& line, const std::string& extra) {
        // Splits the answer at the blank line. The headers keep their last line break (end + 2),
        // so that a search for "\r\nName: value\r\n" also finds the final header. An answer
        // without a blank line gives two empty strings.
        const std::string answer = rawExchange(
            _service->port(), line + " HTTP/1.1\r\nHost: x\r\n" + extra + "Connection: close\r\n\r\n");
        const size_t end = answer.find("\r\n\r\n");
        return end == std::string::npos ? std::pair<std::string, std::string>()
                                        : std::make_pair(answer.substr(0, end + 2), answer.substr(end + 4));
    };
    const auto [headHeaders, headBody] = wire("HEAD /game.wasm", "");
    // HEAD must announce the full 307200 bytes that a GET would send, although none of them
    // follow.
    const std::string wasmLength = "\r\nContent-Length: " + std::to_string(wasm.size()) + "\r\n";
    EXPECT_NE(headHeaders.find(wasmLength), std::string::npos) << headHeaders;
    EXPECT_EQ(headBody, "");
    // Read from the raw socket, since an HTTP client might try to unpack the body, and "packed" is
    // no gzip stream.
    const auto [packedHeaders, packedBody] = wire("GET /game.js", "Accept-Encoding: gzip, br\r\n");
    EXPECT_NE(packedHeaders.find("\r\nContent-Encoding: gzip\r\n"), std::string::npos) << packedHeaders;
    // The first and the last match are at the same place, so the header occurs once. The check
    // above rules out that both searches found nothing.
    EXPECT_EQ(packedHeaders.find("Content-Encoding"), packedHeaders.rfind("Content-Encoding"));
    EXPECT_EQ(packedBody, "packed");

    _service->stop();
    const std::vector<Json::Value> served = requestsLogged(200);
    EXPECT_TRUE(std::any_of(served.begin(), served.end(),
                            [](const Json::Value& entry) { return entry["path"] == "/game.wasm"; }));
    for (const std::string& line : lines()) EXPECT_EQ(line.find("SECRET"), std::string::npos) << line;
}

// Another program holding the write lock longer than the service waits for it.
TEST_F(ServerTest, ALockedDatabaseAnswersBusyAndIsServedAgainOnceFree) {
    std::string error;
    auto other = Database::open(_dir.file("service.db"), error);
    // The second connection holds SQLite's write lock until the COMMIT below. The service gives up
    // after the 100 ms lockWait set in config() and answers busy.
    ASSERT_TRUE(other && other->runScript("BEGIN EXCLUSIVE")) << error;
    auto https = client();
    const auto busy = https->Get(dailyBonusTarget("phone").c_str());
    ASSERT_TRUE(busy);
    EXPECT_EQ(busy->status, 503);
    EXPECT_EQ(busy->get_header_value("Retry-After"), "5");
    const Json::Value envelope = parse(busy->body);
    EXPECT_EQ(envelope["status"].asInt(), 2);
    EXPECT_EQ(envelope["message"].asString(), "The service is busy, please try again in a moment.");
    EXPECT_EQ(envelope["data"].asString(), "");
    // Readers are not held up by the writer.
    const auto question =
        https->Get(servicetest::signedTarget("/getNewQuestion", {{"level", "1"}}, 1, "checkSum").c_str());
    ASSERT_TRUE(question);
    EXPECT_EQ(question->status, 200);

    ASSERT_TRUE(other->runScript("COMMIT"));
    const auto freed = https->Get(dailyBonusTarget("phone").c_str());
    ASSERT_TRUE(freed);
    EXPECT_EQ(parse(freed->body)["data"]["reward"].asInt(), 5);  // nothing was half-granted
    const std::vector<Json::Value> failures = requestsLogged(503);
    // One failure in the log means that neither the read during the lock nor the grant after it
    // failed. The log carries SQLite's own reason, while the client got only the general message.
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_EQ(failures[0]["level"].asString(), "error");
    EXPECT_NE(failures[0]["reason"].asString().find("database is locked"), std::string::npos)
        << failures[0]["reason"].asString();
}

// Garbage over the file, or the file cut short, while the service runs: every answer is an
// envelope, 503 from the first that shows the damage until the file is put back; the restored
// file is then served again, with its records, by the same process.
TEST_F(ServerTest, ADamagedDatabaseIsRefusedUntilRestoredAndTheServiceRunsOn) {
    using Damage = std::function<void(const std::string& path, uintmax_t size)>;
    const auto garbageFrom = [](uintmax_t offset) -> Damage {
        // The offset is captured by value because the returned function is called after
        // garbageFrom has returned.
        return [offset](const std::string& path, uintmax_t size) {
            // Opening for both reading and writing keeps the existing content. With output alone
            // the file would be emptied, and the bytes before the offset would be lost.
            std::fstream file(path, std::ios::in | std::ios::out | std::ios::binary);
            file.seekp(static_cast<std::streamoff>(offset));
            std::mt19937 random(7);
            // Writing stops at the old size, so the length stays the same and only the content is
            // damaged. With offset 4096 the first 4096 bytes remain intact.
            for (uintmax_t i = offset; i < size; ++i) file.put(static_cast<char>(random()));
        };
    };
    const auto truncatedTo = [](double part) -> Damage {
        return [part](const std::string& path, uintmax_t size) {
            std::filesystem::resize_file(path, static_cast<uintmax_t>(static_cast<double>(size) * part));
        };
    };
    const struct {
        const char* what;
        Damage damage;
    } cases[] = {
        {"garbage over the whole file", garbageFrom(0)},
        {"garbage after the header page", garbageFrom(4096)},
        {"cut to half", truncatedTo(0.5)},
        {"cut to nothing", truncatedTo(0)},
    };
    int index = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ServiceConfig damaged = config();
        // A new file for each case keeps the damage of one from reaching the next.
        damaged.databasePath = _dir.file("damaged-" + std::to_string(index++) + ".db");
        startService(damaged);
        auto https = client();
        // Gives -1 for a missing answer or a status other than 200, so that a failure cannot pass
        // for the reward of 0 of a device already served.
        const auto rewardOf = [&](const std::string& device) {
            const auto answer = https->Get(dailyBonusTarget(device).c_str());
            return answer && answer->status == 200 ? parse(answer->body)["data"]["reward"].asInt() : -1;
        };
        ASSERT_EQ(rewardOf("phone-A"), 5);
        std::string error;
        {
            auto other = Database::open(damaged.databasePath, error);
            // The checkpoint moves what is still in the write-ahead log into the main file and
            // empties the log. Without it the backup could lack phone-A's grant. The inner scope
            // closes this connection before the file is copied and damaged.
            ASSERT_TRUE(other && other->runScript("PRAGMA wal_checkpoint(TRUNCATE)")) << error;
        }
        const std::string backup = readAll(damaged.databasePath);
        c.damage(damaged.databasePath, backup.size());

        std::vector<int> statuses;
        for (const std::string& target :
             {tokenTarget("phone-B", "tok"),
              // The leaderboard's tables are the file's last pages: a cut file loses them first.
              std::string("/leaderboard?board=0"),
              servicetest::signedTarget("/getNewQuestion", {{"level", "2"}}, 1, "checkSum"),
              dailyBonusTarget("phone-B"), dailyBonusTarget("phone-A"), tokenTarget("phone-A", "tok")}) {
            const auto answer = https->Get(target.c_str());
            ASSERT_TRUE(answer);
            const Json::Value envelope = parse(answer->body);
            EXPECT_EQ(envelope["status"].asInt(), answer->status == 200 ? 0 : 2);
            statuses.push_back(answer->status);
        }
        // Early requests may still succeed, so the position of the first 503 is left open, but one
        // must come. After it no 200 may follow: 200, 503, 503 passes, while 200, 503, 200 fails.
        const auto firstRefusal = std::find(statuses.begin(), statuses.end(), 503);
        ASSERT_NE(firstRefusal, statuses.end());
        EXPECT_TRUE(std::all_of(firstRefusal, statuses.end(), [](int status) { return status == 503; }));

        // Writes the backup into the existing path while the service is still running, so recovery
        // has to happen without a restart.
        std::ofstream(damaged.databasePath, std::ios::binary | std::ios::trunc) << backup;
        std::this_thread::sleep_for(std::chrono::milliseconds(1100));  // the file is checked once a second
        EXPECT_EQ(rewardOf("phone-A"), 0);                             // its grant came back with the file
        // A device not asked for before gets its grant, which shows that the restored file takes
        // writes again, not just reads.
        EXPECT_EQ(rewardOf("phone-C"), 5);
        EXPECT_FALSE(requestsLogged(503).empty());
        https.reset();
        _service->stop();
    }
}

// Started on a file that is no database, the service says so and serves nothing.
TEST_F(ServerTest, StartingOnADamagedFileFailsClearly) {
    ServiceConfig damaged = config();
    damaged.databasePath = _dir.file("garbage.db");
    // 8192 equal bytes carry no SQLite header, so the start must fail with SQLite's own message in
    // the error.
    std::ofstream(damaged.databasePath, std::ios::binary) << std::string(8192, '\x5a');
    WebService service(damaged, _log);
    std::string error;
    EXPECT_FALSE(service.start(error));
    EXPECT_NE(error.find("file is not a database"), std::string::npos) << error;
}

}  // namespace
}  // namespace service
