/*
 * Feeds JSON texts through CJsonSerializer into the records for service answers, device data,
 * settings and push messages, then reads them back through their getters. Two kinds of bad input
 * are kept apart throughout. Text that does not parse makes Deserialize return false, while a
 * missing or wrongly typed field in readable text still succeeds and falls back to a default. The
 * answer envelope gets a table of bodies first, then separate tests for size, maintenance and
 * writing.
 */
#include <gtest/gtest.h>

#include <string>

#include "game/online/CJsonSerializer.h"
#include "game/online/DeviceInfo.h"
#include "game/online/GameSettings.h"
#include "game/online/PushInfo.h"
#include "game/online/ResponseData.h"

namespace {

struct EnvelopeCase {
    // Becomes part of the test's name, so it must be unique in the table and use only letters,
    // digits and underscores.
    const char* name;
    const char* body;
    // When false, the fields below are not looked at, and such rows merely fill them in.
    bool parses;
    int status;
    std::string message;
    std::string dataAsJsonOf;  // the data, compared after parsing it again ("" = compare raw)
    // Compared as it stands, and only when dataAsJsonOf is empty.
    std::string rawData;
};

class Envelope : public ::testing::TestWithParam<EnvelopeCase> {};

TEST_P(Envelope, ReadsStatusMessageAndData) {
    const EnvelopeCase& c = GetParam();
    ResponseData response;
    ASSERT_EQ(CJsonSerializer::Deserialize(&response, c.body), c.parses);
    // A refused body ends the test here, so nothing is claimed about what the record then holds.
    if (!c.parses) return;
    EXPECT_EQ(response.getErrorCode(), c.status);
    EXPECT_EQ(response.getErrorMessage(), c.message);
    // Data that was not a string is turned back into JSON text, whose spacing is not fixed. It is
    // therefore parsed again and compared by value, while string data is compared directly.
    if (c.dataAsJsonOf.empty()) {
        EXPECT_EQ(response.getDataContent(), c.rawData);
    } else {
        Json::Value actual, expected;
        ASSERT_TRUE(CJsonSerializer::Parse(response.getDataContent(), actual)) << response.getDataContent();
        ASSERT_TRUE(CJsonSerializer::Parse(c.dataAsJsonOf, expected));
        EXPECT_EQ(actual, expected);
    }
}

// Conversions that make sense are accepted: status 3.0 reads as 3 and message 12 as "12". Status
// "x" becomes 0 and an object as message becomes empty. Absent data turns into the text null, not
// into an empty string.
INSTANTIATE_TEST_SUITE_P(
    Table, Envelope,
    ::testing::Values(
        EnvelopeCase{"object_data_as_text", R"({"status":0,"message":"","data":{"reward":5}})", true, 0, "",
                     R"({"reward":5})", ""},
        EnvelopeCase{"string_data_kept", R"({"status":2,"message":"busy","data":"abc"})", true, 2, "busy", "",
                     "abc"},
        EnvelopeCase{"missing_data_is_null_text", R"({"status":1})", true, 1, "", "null", ""},
        EnvelopeCase{"array_data", R"({"data":[1,2]})", true, 0, "", "[1,2]", ""},
        // Wrong types fall back to the defaults instead of throwing.
        EnvelopeCase{"wrong_types", R"({"status":"x","message":{"a":1},"data":7})", true, 0, "", "7", ""},
        EnvelopeCase{"number_as_message", R"({"status":3.0,"message":12})", true, 3, "12", "null", ""},
        EnvelopeCase{"top_level_array", R"([1,2,3])", true, 0, "", "null", ""},
        EnvelopeCase{"plain_text", "Service Unavailable", false, 0, "", "", ""},
        EnvelopeCase{"empty_body", "", false, 0, "", "", ""},
        EnvelopeCase{"comment_allowed", "// note\n{\"status\":0}", true, 0, "", "null", ""}),
    [](const auto& test) { return std::string(test.param.name); });

// A plain TEST, so it runs as Envelope and not as Table/Envelope, which matters when filtering.
// Excessive depth and a null target are both refused with false, while two million characters of
// data must come back at full length.
TEST(Envelope, DeepNestingIsRefusedAndHugeTextsParse) {
    ResponseData response;
    EXPECT_FALSE(
        CJsonSerializer::Deserialize(&response, std::string(100000, '[') + std::string(100000, ']')));
    const std::string big(2'000'000, 'x');
    ASSERT_TRUE(CJsonSerializer::Deserialize(&response, R"({"status":0,"data":")" + big + "\"}"));
    EXPECT_EQ(response.getDataContent().size(), big.size());
    EXPECT_FALSE(CJsonSerializer::Deserialize(nullptr, "{}"));
}

// Data may be an object or a string that itself holds JSON, and the getters read both. Without a
// message in the data the stock maintenance text is returned, and with one, such as "Soon", that
// text replaces it.
TEST(Envelope, MaintenanceAndForcedUpdate) {
    ResponseData response;
    ASSERT_TRUE(CJsonSerializer::Deserialize(
        &response,
        R"({"status":4,"message":"game_out_date","data":{"isMaintain":true,"download":"https://x/y"}})"));
    EXPECT_TRUE(response.isNeedForceUpdate());
    EXPECT_TRUE(response.isMaintainance());
    EXPECT_EQ(response.getForceUpdateAppLink(), "https://x/y");
    EXPECT_EQ(response.getMaintainanceMessage(),
              "Hệ thống đang bảo trì. Xin bạn vui lòng hãy quay lại sau ít phút.");

    // The same record is filled again on purpose: both flags were true after the first body and
    // must not survive into this one.
    ASSERT_TRUE(CJsonSerializer::Deserialize(&response,
                                             R"({"data":"{\"isMaintain\":\"yes\",\"message\":\"Soon\"}"})"));
    EXPECT_FALSE(response.isNeedForceUpdate());
    EXPECT_FALSE(response.isMaintainance());  // a string is not a bool
    EXPECT_EQ(response.getMaintainanceMessage(), "Soon");
}

// Reading and writing are not mirror images. The status is read from "status" but written as
// "error", so feeding the written text back in would give status 0.
TEST(Envelope, SerializeWritesStatusUnderError) {
    ResponseData response;
    ASSERT_TRUE(CJsonSerializer::Deserialize(&response, R"({"status":2,"message":"m","data":"d"})"));
    std::string text;
    ASSERT_TRUE(CJsonSerializer::Serialize(&response, text));
    Json::Value root;
    ASSERT_TRUE(CJsonSerializer::Parse(text, root));
    EXPECT_EQ(root["error"].asInt(), 2);
    EXPECT_EQ(root["message"].asString(), "m");
    EXPECT_EQ(root["data"].asString(), "d");
}

TEST(HostRecords, DeviceInfoReadsItsKeys) {
    DeviceInfo device;
    ASSERT_TRUE(CJsonSerializer::Deserialize(&device,
                                             R"({"platform":"linux","UID":"u-1","appVer":"1.0","buildVer":"7",
        "os":"Debian 12","deviceName":"PC","jailBroken":true,"language":"VI","country":"us","timeZone":-420})"));
    EXPECT_EQ(device.getPlatform(), "linux");
    EXPECT_EQ(device.getDeviceId(), "u-1");
    EXPECT_EQ(device.getOsName(), "Debian 12");
    EXPECT_TRUE(device.isJailBroken());
    // Language and country are judged separately: "VI" counts as Vietnamese even in upper case,
    // while country "us" means the player does not live there.
    EXPECT_TRUE(device.isVietNamese());
    EXPECT_FALSE(device.liveInVietNam());
    EXPECT_EQ(device.getTimeZone(), -420);

    DeviceInfo anonymous;
    // A missing UID gives an empty id, and a time zone that is not a number gives 0, with the
    // record still accepted.
    ASSERT_TRUE(CJsonSerializer::Deserialize(&anonymous, R"({"platform":"linux","timeZone":"soon"})"));
    EXPECT_EQ(anonymous.getDeviceId(), "");
    EXPECT_EQ(anonymous.getTimeZone(), 0);
}

// A text that cannot be parsed leaves the earlier 3 in place. A readable one always sets the
// counter, so 1e30, too large for an int, puts it back to the default 1 instead of keeping 3.
TEST(HostRecords, GameSettingsDefaultAndBadTextKeepsThePrevious) {
    GameSettings settings;
    ASSERT_TRUE(CJsonSerializer::Deserialize(&settings, "{}"));
    EXPECT_EQ(settings.getInterstitialAdCounter(), 1);
    ASSERT_TRUE(CJsonSerializer::Deserialize(&settings, R"({"interstitialAdCounter":3})"));
    EXPECT_EQ(settings.getInterstitialAdCounter(), 3);
    EXPECT_FALSE(CJsonSerializer::Deserialize(&settings, "{interstitialAdCounter:"));
    EXPECT_EQ(settings.getInterstitialAdCounter(), 3);
    ASSERT_TRUE(CJsonSerializer::Deserialize(&settings, R"({"interstitialAdCounter":1e30})"));
    EXPECT_EQ(settings.getInterstitialAdCounter(), 1);  // out of range: the default
}

TEST(HostRecords, PushInfoFromTextAndFromStrings) {
    PushInfo push;
    ASSERT_TRUE(CJsonSerializer::Deserialize(
        &push, R"({"messageId":"7","title":"Hi","body":"Come back","data":{}})"));
    EXPECT_EQ(push.getTitle(), "Hi");
    EXPECT_EQ(push.getBody(), "Come back");
    EXPECT_EQ(push.getData(), "");  // an object is no string
    // A null title must become an empty string here, because building a std::string from a null
    // pointer is undefined behaviour.
    PushInfo direct("1", nullptr, "b", "d");
    EXPECT_EQ(direct.getTitle(), "");
    EXPECT_EQ(direct.getBody(), "b");
}

}  // namespace
