#pragma once

#include <gtest/gtest.h>
#include <json/json.h>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <openssl/evp.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <unistd.h>

#include <ctime>
#include <filesystem>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace servicetest {

// The salt the build signs with, as the game would use it.
inline const std::string kSalt = OVIVOLLEY_TEST_SALT;

// A temporary directory removed with everything in it.
class TempDir {
public:
    TempDir() {
        // mkdtemp overwrites the six X's in place, so the pattern has to be a writable string of
        // our own; after success it holds the real path.
        std::string pattern = (std::filesystem::temp_directory_path() / "ovisvc-XXXXXX").string();
        _path = mkdtemp(pattern.data()) ? pattern : std::string();
    }
    ~TempDir() {
        // The error_code overload reports a failed removal instead of throwing filesystem_error
        // out of a destructor. Symbolic links are removed as links, so what they point to is not
        // followed.
        std::error_code ignored;
        std::filesystem::remove_all(_path, ignored);
    }
    // A copy would be a second owner, and whichever died first would delete the directory under
    // the other.
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    std::string file(const std::string& name) const { return _path + "/" + name; }
    const std::string& path() const { return _path; }

private:
    std::string _path;
};

// A JSON text as a value; a text that is no JSON fails the test.
// A plain TCP connection to the service on this machine, for raw-socket tests; -1 when refused.
inline int connectTo(int port) {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    inet_pton(AF_INET, "127.0.0.1", &address.sin_addr);
    if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

// A JSON text as a value; a text that is no JSON fails the test.
inline Json::Value parse(const std::string& text) {
    Json::Value root;
    Json::CharReaderBuilder builder;
    std::string errors;
    std::istringstream stream(text);
    // EXPECT_TRUE records the failure but does not stop the test, so the caller still gets a value
    // back and goes on.
    EXPECT_TRUE(Json::parseFromStream(builder, stream, &root, &errors)) << text;
    return root;
}

// MD5 in lower-case hex, made here independently of the service's code.
inline std::string md5(const std::string& text) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    // EVP_Digest sets this to the bytes written, 16 for MD5, which makes 32 hex digits.
    unsigned int length = 0;
    EVP_Digest(text.data(), text.size(), digest, &length, EVP_md5(), nullptr);
    std::string hex;
    for (unsigned int i = 0; i < length; ++i) {
        static const char* digits = "0123456789abcdef";
        // High half first: the byte 0x4f gives '4' (0x4f >> 4 = 4), then 'f' (0x4f & 15 = 15).
        hex += digits[digest[i] >> 4];
        hex += digits[digest[i] & 15];
    }
    return hex;
}

// RFC 3986 unreserved characters kept, the rest %XX: the game's encoding.
inline std::string encode(const std::string& value) {
    std::string out;
    // The bytes must be unsigned: a negative char is not valid input for isalnum and would index
    // before the start of digits. A space (0x20) becomes %20.
    for (unsigned char c : value) {
        if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~') {
            out += static_cast<char>(c);
        } else {
            static const char* digits = "0123456789ABCDEF";
            out += '%';
            out += digits[c >> 4];
            out += digits[c & 15];
        }
    }
    return out;
}

using Pairs = std::vector<std::pair<std::string, std::string>>;

// path?k=v&... in the given order, then `checksumKey`= the salted MD5 of the raw `signedCount`
// first values.
inline std::string signedTarget(const std::string& path, const Pairs& pairs, size_t signedCount,
                                const std::string& checksumKey = "checksum",
                                const std::string& salt = kSalt) {
    std::string target = path, signedText;
    for (size_t i = 0; i < pairs.size(); ++i) {
        target += (i == 0 ? "?" : "&") + pairs[i].first + "=" + encode(pairs[i].second);
        // Only values are signed, joined without keys or separators, so their order matters. Pairs
        // {uuid=a b, token=c} with signedCount 2 send uuid=a%20b but sign the salt followed by "a
        // bc".
        if (i < signedCount) signedText += pairs[i].second;
    }
    return target + "&" + checksumKey + "=" + md5(salt + signedText);
}

// The device id a test's name for a device stands for: a UUID, the form the game's hosts make,
// and the same for the same name.
inline std::string deviceIdOf(const std::string& name) {
    const std::string hex = md5(name);
    return hex.substr(0, 8) + "-" + hex.substr(8, 4) + "-" + hex.substr(12, 4) + "-" + hex.substr(16, 4) +
           "-" + hex.substr(20, 12);
}

// The requests of the device a test calls `device` (its id is deviceIdOf(device)).
inline std::string dailyBonusTarget(const std::string& device, int timeZoneMinutes = 0,
                                    const std::string& deviceName = "Test Phone",
                                    const std::string& salt = kSalt) {
    return signedTarget("/checkDailyBonus",
                        {{"uuid", deviceIdOf(device)},
                         {"platform", "linux"},
                         {"appVer", "0.1.0"},
                         {"buildVer", "1"},
                         {"os", "Linux"},
                         {"deviceName", deviceName},
                         {"jailBroken", "false"},
                         {"language", "en"},
                         {"country", "GB"},
                         {"timeZone", std::to_string(timeZoneMinutes)}},
                        7, "checksum", salt);
}

inline std::string tokenTarget(const std::string& device, const std::string& token) {
    return signedTarget("/updateRemoteToken", {{"uuid", deviceIdOf(device)}, {"token", token}}, 2);
}

// Takes calendar numbers as people write them: 2026 and 12 become tm_year 126 and tm_mon 11.
// timegm reads them as UTC, so the result does not depend on the machine's time zone as mktime's
// would.
inline std::time_t utc(int year, int month, int day, int hour, int minute) {
    std::tm parts{};
    parts.tm_year = year - 1900;
    parts.tm_mon = month - 1;
    parts.tm_mday = day;
    parts.tm_hour = hour;
    parts.tm_min = minute;
    return timegm(&parts);
}

}  // namespace servicetest
