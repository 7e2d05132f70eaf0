/*
 * Drives a RequestRouter by direct calls, with no network, over a ServiceStore on a fresh SQLite
 * file. The fixture's tests build signed targets, pass them to the router and read the answer back
 * from its JSON envelope, so both the HTTP status and the envelope's own status are checked. What
 * was stored is read through a separate Database connection to the same file and does not rest on
 * the router's answer. Time is a member that the tests move by hand. The last test leaves the
 * router out and checks how the store opens and migrates its file.
 */
#include <gtest/gtest.h>
#include <json/json.h>

#include <memory>

#include "ServiceTestSupport.h"
#include "service/Database.h"
#include "service/RequestRouter.h"

namespace service {
namespace {

using servicetest::dailyBonusTarget;
using servicetest::parse;
using servicetest::signedTarget;
using servicetest::tokenTarget;
using servicetest::utc;

// A router on a fresh database file, with a clock the test sets.
class RouterTest : public ::testing::Test {
protected:
    // The store must be open before the router is made, because the router works on it by
    // reference. If opening fails, the fatal assertion keeps the test body from running with null
    // pointers.
    void SetUp() override {
        std::string error;
        _store = ServiceStore::open(_dir.file("service.db"), error);
        ASSERT_TRUE(_store) << error;
        ServiceSettings settings;
        settings.checksumSalt = servicetest::kSalt;
        settings.installLink = "https://example.test/install";
        // The clock reads the member at the time of each call, so a test that changes now moves
        // the router's time without building a new router.
        _router = std::make_unique<RequestRouter>(settings, *_store, [this] { return now; });
    }

    // The answer as the client reads it: HTTP status and parsed envelope.
    std::pair<int, Json::Value> get(const std::string& target, const std::string& method = "GET",
                                    size_t bodyBytes = 0) {
        // The router is given only the size of a body, never its bytes. The reply goes through its
        // text form and is parsed again, so the tests see what a client would.
        const Reply reply = _router->handle(method, target, bodyBytes);
        return {reply.httpStatus, parse(envelopeText(reply))};
    }
    // For requests that should succeed. A refusal carries an empty string as its data, not an
    // object, so there would be no reward to read. A reward of 0 is still a success: the request
    // was fine and the day's bonus had already been given.
    int rewardOf(const std::string& target) {
        const auto [http, envelope] = get(target);
        EXPECT_EQ(http, 200);
        EXPECT_EQ(envelope["status"].asInt(), 0) << envelope["message"].asString();
        return envelope["data"]["reward"].asInt();
    }
    // Opens a new connection for each call, so it sees only what the store has committed. A failed
    // open or query gives an empty list, which would satisfy a check for no rows, but the
    // expectation here has by then marked the test failed.
    std::vector<Database::Row> rows(const std::string& sql) {
        std::string error;
        auto database = Database::open(_dir.file("service.db"), error);
        auto result = database ? database->query(sql) : std::nullopt;
        EXPECT_TRUE(result) << error;
        return result ? *result : std::vector<Database::Row>();
    }

    // 90 minutes before midnight in UTC and 30 minutes before it in UTC+1; the test of local days
    // depends on this distance. The members below are destroyed in reverse order: the router goes
    // before the store it uses, and the store before the directory that holds its file.
    std::time_t now = utc(2026, 12, 23, 22, 30);
    servicetest::TempDir _dir;
    std::unique_ptr<ServiceStore> _store;
    std::unique_ptr<RequestRouter> _router;
};

// The claim id rides outside the checksum: any id of the game's form is taken, anything else is a
// bad request that records nothing, and "" is a request without one.
TEST_F(RouterTest, TheClaimIdIsOptionalAndOfOneForm) {
    // One signed target serves all the cases, since adding a claim leaves its checksum valid. They
    // also share one device, so the single row counted afterwards shows that the four refused
    // requests left nothing behind.
    const std::string phone = dailyBonusTarget("phone-claims", 0);
    const struct {
        const char* claim;
        int http;
    } cases[] = {
        {"short", 400},
        {"has:a-colon", 400},
        {"has%20a-blank", 400},
        {"0123456789abcdef0123456789abcdef0123456789abcdef0123456789abcdef0", 400},  // 65
        {"", 200},
    };
    for (const auto& c : cases) {
        const auto [http, envelope] = get(phone + "&claim=" + c.claim);
        EXPECT_EQ(http, c.http) << c.claim << ": " << envelope["message"].asString();
    }
    EXPECT_EQ(rows("SELECT claim_id FROM daily_bonus_grants").size(), 1u);  // the one of ""
    // The accepted id has 20 characters and uses both letter cases, a dash and an underscore.
    // Sending it again is a retry of the same grant and gets the same 5; asking without it is a
    // second request on the same day and gets 0.
    const std::string later = dailyBonusTarget("phone-claimed", 0);
    EXPECT_EQ(rewardOf(later + "&claim=Ab-_0123456789abcdef"), 5);
    EXPECT_EQ(rewardOf(later + "&claim=Ab-_0123456789abcdef"), 5);
    EXPECT_EQ(rewardOf(later), 0);
}

// A day is the calendar day at the device's own UTC offset, not a span of 24 hours: phone-1 gets
// its second grant 35 minutes after its first. The steps build on each other, since each answer
// depends on the grants before it and on how far the clock has moved.
TEST_F(RouterTest, DailyBonusOncePerLocalDay) {
    const std::string phone = dailyBonusTarget("phone-1", 60);  // UTC+1: 23:30 local
    EXPECT_EQ(rewardOf(phone), 5);
    now += 20 * 60;  // 23:50 local, same day
    EXPECT_EQ(rewardOf(phone), 0);
    // Another device in UTC+0 has its own day and its own grant.
    EXPECT_EQ(rewardOf(dailyBonusTarget("phone-2", 0)), 5);
    now += 15 * 60;  // 00:05 local: the next day in UTC+1
    EXPECT_EQ(rewardOf(phone), 5);
    EXPECT_EQ(rewardOf(phone), 0);
    EXPECT_EQ(rewardOf(dailyBonusTarget("phone-2", 0)), 0);  // 23:05 in UTC: still its day
}

// A second router with other settings works on the fixture's store and clock. The configured
// message goes out only with a grant; the repeat at the same instant gets 0 and no message key.
TEST_F(RouterTest, ConfiguredRewardAndMessage) {
    ServiceSettings settings;
    settings.checksumSalt = servicetest::kSalt;
    settings.dailyReward = 12;
    settings.bonusMessage = "Happy holidays: +12 gems!";
    RequestRouter router(settings, *_store, [this] { return now; });
    const Json::Value first = parse(envelopeText(router.handle("GET", dailyBonusTarget("p"), 0)));
    EXPECT_EQ(first["data"]["reward"].asInt(), 12);
    EXPECT_EQ(first["data"]["message"].asString(), "Happy holidays: +12 gems!");
    const Json::Value second = parse(envelopeText(router.handle("GET", dailyBonusTarget("p"), 0)));
    EXPECT_EQ(second["data"]["reward"].asInt(), 0);
    EXPECT_FALSE(second["data"].isMember("message"));  // the game shows nothing for no bonus
}

// A wrong checksum is told apart from a malformed request: it is answered with HTTP 200 and
// envelope status 1, where a malformed one gets HTTP 400.
TEST_F(RouterTest, BadChecksumRefusesAndChangesNothing) {
    const std::string wrongSalt = dailyBonusTarget("phone-1", 0, "Test Phone", "WrongSalt123");
    const auto [http, envelope] = get(wrongSalt);
    EXPECT_EQ(http, 200);
    EXPECT_EQ(envelope["status"].asInt(), 1);
    EXPECT_EQ(envelope["message"].asString(), "The request's checksum does not match: nothing was changed.");
    EXPECT_EQ(envelope["data"].asString(), "");
    // A signed value changed after signing, on the token path.
    std::string tampered = tokenTarget("phone-1", "tok-A");
    // The new token has the same length and the same kind of characters, so the request stays well
    // formed and only the checksum can refuse it.
    tampered.replace(tampered.find("tok-A"), 5, "tok-B");
    EXPECT_EQ(get(tampered).second["status"].asInt(), 1);

    EXPECT_TRUE(rows("SELECT * FROM devices").empty());
    EXPECT_TRUE(rows("SELECT * FROM push_tokens").empty());
    EXPECT_EQ(rewardOf(dailyBonusTarget("phone-1", 0)), 5);  // the day's bonus is still due
}

// Pasted into SQL text, the quote in the name would end the string and the rest would drop the
// devices table. The values must come back from the tables character for character, which also
// shows that URL decoding changed nothing.
TEST_F(RouterTest, SqlLookingInputIsStoredAsText) {
    const std::string name = "Robert'); DROP TABLE devices;--";
    const std::string token = "x' OR '1'='1";
    EXPECT_EQ(rewardOf(dailyBonusTarget("phone", 0, name)), 5);
    EXPECT_EQ(get(tokenTarget("phone", token)).second["status"].asInt(), 0);

    const auto devices = rows("SELECT device_id, device_name FROM devices");
    ASSERT_EQ(devices.size(), 1u);
    EXPECT_EQ(std::get<std::string>(devices[0][0]), servicetest::deviceIdOf("phone"));
    EXPECT_EQ(std::get<std::string>(devices[0][1]), name);
    EXPECT_EQ(rows("SELECT * FROM daily_bonus_grants").size(), 1u);
    const auto tokens = rows("SELECT device_id, token FROM push_tokens");
    ASSERT_EQ(tokens.size(), 1u);
    EXPECT_EQ(std::get<std::string>(tokens[0][0]), servicetest::deviceIdOf("phone"));
    EXPECT_EQ(std::get<std::string>(tokens[0][1]), token);
}

// The checksum covers the fields joined with nothing between them: characters moved from one
// field to its neighbour under a captured checksum minted new devices, each granted the bonus.
TEST_F(RouterTest, CharactersMovedAcrossAFieldBoundaryMintNoDevice) {
    const std::string id = "0f8fad5b-d9cb-469f-a165-70867728950e", platform = "android";
    // The signed text is passed apart from the fields, so a request can carry altered fields under
    // the checksum of the captured one.
    const auto bonusOf = [](const std::string& uuid, const std::string& platformValue,
                            const std::string& signedText) {
        // The signed values that follow uuid and platform, joined as the checksum needs them:
        // version 0.1.0, build 1, Linux, Phone, false. Language, country and time zone travel
        // outside the checksum.
        const std::string rest = "0.1.01LinuxPhonefalse";
        std::string target = "/checkDailyBonus?uuid=" + servicetest::encode(uuid) +
                             "&platform=" + servicetest::encode(platformValue) +
                             "&appVer=0.1.0&buildVer=1&os=Linux&deviceName=Phone&jailBroken=false&language=en"
                             "&country=GB&timeZone=0&checksum=";
        return target + servicetest::md5(servicetest::kSalt + signedText + rest);
    };
    EXPECT_EQ(rewardOf(bonusOf(id, platform, id + platform)), 5);  // the captured request
    // With one character moved, the id either grows to end in "950ea" before the platform
    // "ndroid", or shrinks to end in "950" before "eandroid". Both pairs join to the same text as
    // the original, so the checksum still matches and only the check of each field's form can
    // refuse them. That is why 400 is expected and not the 200 of a wrong checksum.
    for (size_t moved = 1; moved <= 3; ++moved) {
        const std::string longer = id + platform.substr(0, moved), shorter = id.substr(0, id.size() - moved);
        for (const auto& [uuid, platformValue] : {std::pair{longer, platform.substr(moved)},
                                                  std::pair{shorter, id.substr(shorter.size()) + platform}}) {
            EXPECT_EQ(get(bonusOf(uuid, platformValue, id + platform)).first, 400)
                << uuid << " " << platformValue;
        }
        // The same shift between the id and the token, which are neighbours in the other signed
        // request. The helper signs the shifted fields, and their joined text equals that of the
        // unshifted pair, so the checksum is right here too.
        const std::string token = "push-token";
        EXPECT_EQ(get(servicetest::signedTarget(
                          "/updateRemoteToken",
                          {{"uuid", shorter}, {"token", id.substr(shorter.size()) + token}}, 2))
                      .first,
                  400);
        EXPECT_EQ(get(servicetest::signedTarget(
                          "/updateRemoteToken",
                          {{"uuid", id + token.substr(0, moved)}, {"token", token.substr(moved)}}, 2))
                      .first,
                  400);
    }
    // The one device is that of the captured request.
    EXPECT_EQ(rows("SELECT * FROM devices").size(), 1u);
    EXPECT_TRUE(rows("SELECT * FROM push_tokens").empty());
}

// Every form a host makes is taken: the desktop's and browser's UUIDs, a phone vendor's upper-case
// one, an Android id; and every platform the game's hosts name.
TEST_F(RouterTest, TheDeviceIdsAndPlatformsTheHostsMakeAreTaken) {
    // Hexadecimal digits may be in either case, but platform names are matched exactly: "linux" is
    // taken and "Linux" is not. The rows for "desktop" and "Linux" have a sound id, so the bonus
    // request fails on the platform alone and the token request succeeds.
    const struct {
        std::string uuid, platform;
        int bonusHttp, tokenHttp;  // the token request carries no platform
    } cases[] = {
        {"0f8fad5b-d9cb-469f-a165-70867728950e", "linux", 200, 200},
        {"E621E1F8-C36C-495A-93FC-0C247A3E6E5F", "ios", 200, 200},
        {"9774d56d682e549c", "android", 200, 200},
        {"0f8fad5b-d9cb-469f-a165-70867728950f", "web", 200, 200},
        {"0f8fad5b-d9cb-469f-a165-708677289501", "desktop", 400, 200},
        {"0f8fad5b-d9cb-469f-a165-708677289502", "Linux", 400, 200},
        {"victim-4", "android", 400, 400},
        {"9774d56d682e549", "android", 400, 400},                     // 15 digits
        {"0f8fad5bd9cb469fa16570867728950e", "linux", 400, 400},      // no dashes
        {"0f8fad5b-d9cb-469f-a165-70867728950g", "linux", 400, 400},  // not hexadecimal
    };
    for (const auto& c : cases) {
        // The checksum is correct in every case, so a 400 comes from the form of the id or the
        // platform. The 7 is the number of leading fields that are signed, uuid to jailBroken.
        const std::string bonus = servicetest::signedTarget("/checkDailyBonus",
                                                            {{"uuid", c.uuid},
                                                             {"platform", c.platform},
                                                             {"appVer", "1"},
                                                             {"buildVer", "1"},
                                                             {"os", "x"},
                                                             {"deviceName", "x"},
                                                             {"jailBroken", "false"},
                                                             {"language", "en"},
                                                             {"country", "GB"},
                                                             {"timeZone", "0"}},
                                                            7);
        EXPECT_EQ(get(bonus).first, c.bonusHttp) << c.uuid << " " << c.platform;
        const std::string token =
            servicetest::signedTarget("/updateRemoteToken", {{"uuid", c.uuid}, {"token", "t"}}, 2);
        EXPECT_EQ(get(token).first, c.tokenHttp) << c.uuid;
    }
}

// Sends a good request to each of the four paths and checks the data peculiar to it. Envelope
// status 0 means success on all of them.
TEST_F(RouterTest, EachPathAnswersItsEnvelope) {
    const auto [bonusHttp, bonus] = get(dailyBonusTarget("p1"));
    EXPECT_EQ(bonusHttp, 200);
    EXPECT_EQ(bonus["status"].asInt(), 0);
    EXPECT_EQ(bonus["message"].asString(), "");
    EXPECT_EQ(bonus["data"]["reward"].asInt(), 5);

    const auto token = get(tokenTarget("p1", "push-token-1")).second;
    EXPECT_EQ(token["status"].asInt(), 0);
    EXPECT_TRUE(token["data"]["registered"].asBool());
    get(tokenTarget("p1", "push-token-2"));  // a new token replaces the old one
    const auto tokens =
        rows("SELECT token FROM push_tokens WHERE device_id = '" + servicetest::deviceIdOf("p1") + "'");
    ASSERT_EQ(tokens.size(), 1u);
    EXPECT_EQ(std::get<std::string>(tokens[0][0]), "push-token-2");

    // This path does not hold its fields to the forms the bonus request demands: the bare id "p1"
    // and the platform "desktop" are both answered. The link is the one put into the settings in
    // SetUp.
    const auto apps =
        get(signedTarget("/checkFoInstallApps", {{"uuid", "p1"}, {"platform", "desktop"}}, 2)).second;
    EXPECT_EQ(apps["status"].asInt(), 0);
    EXPECT_EQ(apps["data"]["link"].asString(), "https://example.test/install");

    // The question request names its checksum key "checkSum", with a capital S, unlike the other
    // paths; the table of malformed requests shows the lower-case spelling refused. The field
    // "correct" is an index counted from 0, so with four answers it may be at most 3.
    for (int level = 1; level <= 3; ++level) {
        const auto question =
            get(signedTarget("/getNewQuestion", {{"level", std::to_string(level)}}, 1, "checkSum")).second;
        EXPECT_EQ(question["status"].asInt(), 0);
        const Json::Value& data = question["data"];
        EXPECT_EQ(data["level"].asInt(), level);
        EXPECT_FALSE(data["question"].asString().empty());
        ASSERT_TRUE(data["answers"].isArray());
        EXPECT_LT(data["correct"].asInt(), static_cast<int>(data["answers"].size()));
    }
    // A sound request for a level without questions is no bad request: HTTP stays 200 and the
    // envelope has status 2, apart from the 1 used for refusals.
    const auto none = get(signedTarget("/getNewQuestion", {{"level", "99"}}, 1, "checkSum"));
    EXPECT_EQ(none.first, 200);
    EXPECT_EQ(none.second["status"].asInt(), 2);
    EXPECT_EQ(none.second["message"].asString(), "There is no question for level 99.");
}

// The damaged rows are written straight into the database, past the store. Their levels must
// belong to no other question, so that the pick can only be the damaged row.
TEST_F(RouterTest, AQuestionWhoseStoredAnswersAreDamagedIsServedWithTheSoundOnes) {
    std::string error;
    auto database = Database::open(_dir.file("service.db"), error);
    ASSERT_TRUE(database) << error;
    // The first text cannot be read at all and yields an empty list. The second can be read, but
    // its object and its inner array are no texts and are dropped, which leaves "kept". In both
    // cases the question itself is still served with status 0.
    const std::vector<std::pair<int, std::string>> stored = {
        {50, std::string(5000, '[') + std::string(5000, ']')},  // deeper than the reader recurses
        {51, R"([{"not": "text"}, "kept", [1]])"},
    };
    for (const auto& [level, answers] : stored) {
        ASSERT_TRUE(database->execute(
            "INSERT INTO questions (level, question, answers, correct) VALUES (?1, 'Q?', ?2, 0)",
            {static_cast<int64_t>(level), answers}));
    }
    const auto answersAt = [this](int level) {
        const auto reply =
            get(signedTarget("/getNewQuestion", {{"level", std::to_string(level)}}, 1, "checkSum")).second;
        EXPECT_EQ(reply["status"].asInt(), 0) << reply["message"].asString();
        return reply["data"]["answers"];
    };
    EXPECT_EQ(answersAt(50), Json::Value(Json::arrayValue));
    Json::Value kept(Json::arrayValue);
    kept.append("kept");
    EXPECT_EQ(answersAt(51), kept);
}

// The good target would earn a bonus as it stands, so each case built on it is refused for its one
// change. The path is judged before the query: an unknown path gives 404 even with parameters, and
// a known path with another method gives 405.
TEST_F(RouterTest, UnknownAndMalformedRequests) {
    const std::string good = dailyBonusTarget("p1");
    // The signed cases carry correct checksums, so they fail on their values: an offset of 2000
    // minutes is more than 33 hours, "two" is no number and the token is empty.
    const struct {
        std::string method, target;
        size_t body;
        int http;
    } cases[] = {
        {"GET", "/", 0, 404},
        {"GET", "/checkDailyBonus/extra?uuid=1", 0, 404},
        {"GET", "/CHECKDAILYBONUS", 0, 404},
        {"POST", good, 0, 405},
        {"HEAD", good, 0, 405},
        {"GET", good, 10, 400},                                    // a body on a GET
        {"GET", "/checkDailyBonus", 0, 400},                       // no query
        {"GET", good.substr(0, good.find("&timeZone")), 0, 400},   // keys missing
        {"GET", good + "&uuid=again", 0, 400},                     // a key twice
        {"GET", good + "&x=%G1", 0, 400},                          // a bad escape
        {"GET", good + "&pad=" + std::string(5000, 'a'), 0, 400},  // too large
        {"GET", dailyBonusTarget("p1", 2000), 0, 400},             // no such time zone
        {"GET", signedTarget("/getNewQuestion", {{"level", "two"}}, 1, "checkSum"), 0, 400},
        {"GET", signedTarget("/updateRemoteToken", {{"uuid", "p1"}, {"token", ""}}, 2), 0, 400},
        {"GET", signedTarget("/getNewQuestion", {{"level", "1"}}, 1, "checksum"), 0, 400},  // wrong key case
    };
    for (const auto& c : cases) {
        const auto [http, envelope] = get(c.target, c.method, c.body);
        EXPECT_EQ(http, c.http) << c.method << " " << c.target.substr(0, 80);
        EXPECT_EQ(envelope["status"].asInt(), 1) << c.target.substr(0, 80);
        EXPECT_FALSE(envelope["message"].asString().empty());
    }
    // None of the refused requests got as far as recording its device, although several carry a
    // complete and correctly signed bonus request.
    EXPECT_TRUE(rows("SELECT * FROM devices").empty());
}

// What a caller sent comes back in messages and log reasons only as printable ASCII: raw bytes
// there made the envelope and the log line invalid JSON text.
TEST_F(RouterTest, CallersBytesComeBackPrintable) {
    // The key decodes to the two bytes FF and C3, and the value "%zz" is no valid escape. In the
    // message each byte appears as four characters, a backslash, an x and two digits; parsing the
    // envelope must give back exactly that text.
    const Reply badKey = _router->handle("GET", "/updateRemoteToken?uuid=p&%FF%C3=%zz", 0);
    EXPECT_EQ(badKey.httpStatus, 400);
    EXPECT_EQ(badKey.message, "Bad request: the value of '\\xFF\\xC3' is badly escaped.");
    EXPECT_EQ(parse(envelopeText(badKey))["message"].asString(), badKey.message);

    // The literal is split because a hexadecimal escape takes in every hexadecimal digit that
    // follows: written in one piece, the E of "ET" would become part of the escape.
    const Reply badMethod = _router->handle(
        "G\xff"
        "ET",
        tokenTarget("p", "t"), 0);
    EXPECT_EQ(badMethod.httpStatus, 405);
    EXPECT_EQ(badMethod.reason, "method G\\xFFET");
}

// Each store opened here is a temporary that is closed at the end of its statement, so the next
// open starts from the file alone. The first open creates the schema with six questions; a
// migration that ran again could show as a changed count.
TEST(ServiceStore, MigratesOnceAndRefusesANewerSchema) {
    servicetest::TempDir dir;
    const std::string path = dir.file("s.db");
    std::string error;
    ASSERT_TRUE(ServiceStore::open(path, error)) << error;
    ASSERT_TRUE(ServiceStore::open(path, error)) << error;  // reopening runs no migration twice
    {
        auto database = Database::open(path, error);
        ASSERT_TRUE(database);
        EXPECT_EQ(database->query("SELECT count(*) FROM questions")->front().front(),
                  Database::Value(int64_t{6}));
        // SQLite keeps this number in the file for the application's own use, and the store reads
        // it as the schema version. With 99 the file looks as if a later program had written it,
        // and opening must fail with an error that says so. The block closes this connection
        // before the store tries.
        ASSERT_TRUE(database->runScript("PRAGMA user_version = 99"));
    }
    EXPECT_FALSE(ServiceStore::open(path, error));
    EXPECT_NE(error.find("newer"), std::string::npos) << error;
}

}  // namespace
}  // namespace service
