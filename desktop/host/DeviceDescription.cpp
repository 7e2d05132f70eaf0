/*
 * Collects what the host tells the game about this machine and writes it as one line of JSON.
 * gatherDeviceFacts reads the environment, the os-release files and the clock; describeDevice only
 * formats the facts it is given, so it works as well with facts filled in by hand. The parsing
 * steps in between take plain strings and fall back to a usable value or an empty one.
 */
#include "desktop/host/DeviceDescription.h"

#include <json/json.h>
#include <sys/utsname.h>

#include <cctype>
#include <cstdlib>
#include <ctime>
#include <sstream>

#include "desktop/host/DataFiles.h"

namespace desktop {
namespace {

// isalpha follows the C locale, so bytes from 0x80 up are refused explicitly to keep to ASCII. An
// empty text passes, which is why parseLocale checks the length as well.
bool allLetters(const std::string& text) {
    for (unsigned char c : text) {
        if (!std::isalpha(c) || c >= 0x80) return false;
    }
    return true;
}

bool allDigits(const std::string& text) {
    for (unsigned char c : text) {
        if (!std::isdigit(c)) return false;
    }
    return true;
}

std::string lowered(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

std::string uppered(std::string text) {
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

// An os-release value without its optional quotes.
std::string unquoted(std::string value) {
    // The size test keeps a lone quote character from counting as both its opening and its closing
    // quote.
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
        value = value.substr(1, value.size() - 2);
    return value;
}

std::string osNameFromUname() {
    utsname names{};
    if (::uname(&names) != 0) return "linux";
    return lowered(names.sysname) + "-" + names.release;
}

// tm_gmtoff is in seconds east of UTC and includes daylight saving when it is in force: 25200
// gives 420.
int localTimeZoneMinutes() {
    const time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return static_cast<int>(local.tm_gmtoff / 60);
}

}  // namespace

// Works byte by byte, so the length stays the same and a two-byte UTF-8 letter turns into "--".
std::string urlSafe(const std::string& text) {
    std::string safe = text;
    for (char& c : safe) {
        const auto byte = static_cast<unsigned char>(c);
        if (!(std::isalnum(byte) && byte < 0x80) && c != '.' && c != '_' && c != '~' && c != '-') c = '-';
    }
    return safe;
}

LocaleParts parseLocale(const std::string& locale) {
    // language[_territory][.codeset][@modifier]
    const std::string name = locale.substr(0, locale.find_first_of(".@"));
    // Without an underscore this is npos, and the substr below then takes the whole name as the
    // language.
    const size_t underscore = name.find('_');
    const std::string language = lowered(name.substr(0, underscore));
    const std::string country = underscore == std::string::npos ? "" : uppered(name.substr(underscore + 1));
    // The length test is what turns "C" (one letter) and "POSIX" (five) into the English default.
    if (language.size() < 2 || language.size() > 3 || !allLetters(language)) return {"en", ""};
    // Besides two letters, a three-digit area code is accepted: "es_419" gives {"es", "419"}. Any
    // other country is dropped while the language is kept.
    const bool countryOk =
        (country.size() == 2 && allLetters(country)) || (country.size() == 3 && allDigits(country));
    return {language, countryOk ? country : ""};
}

std::string localeFromEnvironment() {
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(variable);
        if (value && value[0]) return value;
    }
    return "";
}

std::string osNameFromRelease(const std::string& osRelease) {
    std::istringstream lines(osRelease);
    std::string line, id, version;
    while (std::getline(lines, line)) {
        // rfind with position 0 matches only at the start of the line, so "VERSION_ID=" is not
        // mistaken for "ID=".
        if (line.rfind("ID=", 0) == 0) id = unquoted(line.substr(3));
        if (line.rfind("VERSION_ID=", 0) == 0) version = unquoted(line.substr(11));
    }
    if (id.empty()) return "";
    // The version is optional: a release text with only ID=arch gives "arch".
    return urlSafe(version.empty() ? id : id + "-" + version);
}

DeviceFacts gatherDeviceFacts(const std::string& uid, const std::string& appVersion,
                              const std::string& buildVersion) {
    DeviceFacts facts;
    facts.uid = uid;
    facts.appVersion = appVersion;
    facts.buildVersion = buildVersion;
    std::string os;
    for (const char* path : {"/etc/os-release", "/usr/lib/os-release"}) {
        // The second path is tried when the first cannot be read or yields no ID.
        if (auto text = readTextFile(path)) {
            os = osNameFromRelease(*text);
            if (!os.empty()) break;
        }
    }
    facts.osName = os.empty() ? urlSafe(osNameFromUname()) : os;
    const LocaleParts locale = parseLocale(localeFromEnvironment());
    facts.language = locale.language;
    facts.country = locale.country;
    facts.timeZoneMinutes = localTimeZoneMinutes();
    return facts;
}

// Each text passes through urlSafe here even if gatherDeviceFacts has cleaned it already; a second
// pass changes nothing, since '-' is itself in the kept set.
std::string describeDevice(const DeviceFacts& facts) {
    Json::Value device(Json::objectValue);
    device["platform"] = "linux";
    device["UID"] = urlSafe(facts.uid);
    device["appVer"] = urlSafe(facts.appVersion);
    device["buildVer"] = urlSafe(facts.buildVersion);
    device["os"] = urlSafe(facts.osName);
    device["deviceName"] = urlSafe(facts.deviceName);
    device["jailBroken"] = false;
    device["language"] = urlSafe(facts.language);
    device["country"] = urlSafe(facts.country);
    device["timeZone"] = facts.timeZoneMinutes;
    Json::StreamWriterBuilder writer;
    // An empty indentation makes the writer put the whole object on one line.
    writer["indentation"] = "";
    return Json::writeString(writer, device);
}

}  // namespace desktop
