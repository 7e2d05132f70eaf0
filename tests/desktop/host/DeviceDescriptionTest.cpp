/*
 * Checks how the desktop host describes the machine to the game. The helpers that split a locale
 * name and read os-release text are tried on their own, then the whole path is run: a host started
 * under a chosen locale gives a JSON text, which is read through the game's own deserializer and
 * again as raw JSON. Text values must come out in a URL-safe alphabet, because the game puts them
 * into requests as they are.
 */
#include <json/json.h>

#include <cstdlib>
#include <regex>

#include "HostTestSupport.h"
#include "desktop/host/DeviceDescription.h"
#include "game/online/CJsonSerializer.h"
#include "game/online/DeviceInfo.h"

namespace desktop::testing {
namespace {

TEST(DeviceLocale, LanguageAndCountryComeFromTheLocaleName) {
    struct Case {
        const char* locale;
        const char* language;
        const char* country;
    };
    // What follows the dot or the @ is dropped, and the country is upper-cased (pt_br gives BR)
    // and may be digits (es_419). C, POSIX, an empty name and a malformed language give en with no
    // country. When only the country is malformed, as in ja_J?, the language is kept.
    const Case cases[] = {
        {"vi_VN.UTF-8", "vi", "VN"},
        {"en_US", "en", "US"},
        {"de_DE.utf8@euro", "de", "DE"},
        {"sr_RS@latin", "sr", "RS"},
        {"es_419.UTF-8", "es", "419"},
        {"fr", "fr", ""},
        {"pt_br", "pt", "BR"},
        {"C", "en", ""},
        {"POSIX", "en", ""},
        {"", "en", ""},
        {"C.UTF-8", "en", ""},
        {"x&y=z_Q Q", "en", ""},
        {"ja_J?", "ja", ""},
    };
    for (const Case& c : cases) {
        const LocaleParts parts = parseLocale(c.locale);
        EXPECT_EQ(parts.language, c.language) << c.locale;
        EXPECT_EQ(parts.country, c.country) << c.locale;
    }
}

TEST(DeviceOs, TheOsNameIsTheReleaseIdAndVersionMadeUrlSafe) {
    // VERSION_ID stands before ID and ID_LIKE after it, so keys have to match whole: looking for
    // "ID=" anywhere in the text would find the 12 of VERSION_ID first.
    EXPECT_EQ(osNameFromRelease("PRETTY_NAME=\"Debian GNU/Linux 12 (bookworm)\"\nNAME=\"Debian GNU/Linux\"\n"
                                "VERSION_ID=\"12\"\nID=debian\nID_LIKE=ubuntu\n"),
              "debian-12");
    EXPECT_EQ(osNameFromRelease("ID=arch\n"), "arch");
    EXPECT_EQ(osNameFromRelease("ID='open suse'\nVERSION_ID=15.5\n"), "open-suse-15.5");
    EXPECT_EQ(osNameFromRelease("NAME=nothing\n"), "");
}

TEST_F(HostTest, TheDeviceDescriptionFillsEveryFieldTheGameReads) {
    ::setenv("LC_ALL", "vi_VN.UTF-8", 1);
    // The locale is set before the host starts and cleared only after the description is taken, so
    // it holds whichever of the two steps reads it.
    startHost();
    const std::string text = host->deviceDescription();
    ::unsetenv("LC_ALL");

    DeviceInfo device;
    ASSERT_TRUE(CJsonSerializer::Deserialize(&device, text.c_str())) << text;
    EXPECT_EQ(device.getPlatform(), "linux");
    EXPECT_EQ(device.getDeviceId(), host->deviceId());
    EXPECT_EQ(device.getAppVersion(), config.appVersion);
    EXPECT_EQ(device.getBuildVersion(), config.buildVersion);
    EXPECT_FALSE(device.getOsName().empty());
    EXPECT_EQ(device.getDeviceName(), "Desktop");
    EXPECT_FALSE(device.isJailBroken());
    EXPECT_EQ(device.getLanguage(), "vi");
    EXPECT_EQ(device.getCountry(), "VN");
    EXPECT_TRUE(device.isVietNamese());

    Json::Value root;
    std::istringstream(text) >> root;
    for (const char* key : {"platform", "UID", "appVer", "buildVer", "os", "deviceName", "jailBroken",
                            "language", "country", "timeZone"}) {
        EXPECT_TRUE(root.isMember(key)) << key;
    }
    EXPECT_TRUE(root["jailBroken"].isBool());
    EXPECT_TRUE(root["timeZone"].isInt());
    // The bound is 14 hours in minutes, the widest offset from UTC in use. An offset given in
    // seconds would break it: one hour would be 3600 against a limit of 840.
    EXPECT_LE(std::abs(root["timeZone"].asInt()), 14 * 60);
    // The game writes these into request URLs without encoding them.
    const std::regex urlSafe("[A-Za-z0-9._~-]+");
    for (const char* key :
         {"platform", "UID", "appVer", "buildVer", "os", "deviceName", "language", "country"}) {
        // The whole value has to match and the pattern needs at least one character, so an empty
        // field fails too.
        EXPECT_TRUE(std::regex_match(root[key].asString(), urlSafe)) << key << " = " << root[key].asString();
    }
}

TEST_F(HostTest, UrlUnsafeFactsAreMadeSafe) {
    DeviceFacts facts;
    facts.uid = "id";
    facts.appVersion = "1.0 beta";
    facts.buildVersion = "7&x=1";
    facts.osName = "Debian GNU/Linux";
    facts.language = "en";
    Json::Value root;
    std::istringstream(describeDevice(facts)) >> root;
    EXPECT_EQ(root["appVer"].asString(), "1.0-beta");
    // Each unsafe character becomes one dash, so 7&x=1 turns into 7-x-1 and keeps its length.
    EXPECT_EQ(root["buildVer"].asString(), "7-x-1");
    EXPECT_EQ(root["os"].asString(), "Debian-GNU-Linux");
}

}  // namespace
}  // namespace desktop::testing
