/*
 * Holds a request's device id and platform to their exact forms; deviceFieldsFault checks the id
 * first and returns the text of the first fault found.
 */
#include "service/DeviceFields.h"

#include <cctype>

namespace service {
namespace {

// The cast matters: isxdigit is undefined for negative values, which a plain char can give for
// bytes above 127.
bool isHexDigit(char c) {
    return std::isxdigit(static_cast<unsigned char>(c)) != 0;
}

bool isUuid(const std::string& text) {
    if (text.size() != 36) return false;
    for (size_t i = 0; i < text.size(); ++i) {
        // The dashes of 8-4-4-4-12 fall at 8, 8+5=13, 13+5=18 and 18+5=23, counted from 0.
        const bool dash = i == 8 || i == 13 || i == 18 || i == 23;
        if (dash ? text[i] != '-' : !isHexDigit(text[i])) return false;
    }
    return true;
}

bool isAndroidId(const std::string& text) {
    if (text.size() != 16) return false;
    for (const char c : text) {
        if (!isHexDigit(c)) return false;
    }
    return true;
}

}  // namespace

bool isDeviceId(const std::string& text) {
    return isUuid(text) || isAndroidId(text);
}

bool isKnownPlatform(const std::string& text) {
    for (const char* known : {"android", "ios", "linux", "web"}) {
        if (text == known) return true;
    }
    return false;
}

std::string deviceFieldsFault(const std::string& deviceId, const std::string* platform) {
    if (deviceId.empty()) return "the key 'uuid' is empty";
    if (!isDeviceId(deviceId)) return "'uuid' is no device id (a UUID or 16 hexadecimal digits)";
    if (platform && !isKnownPlatform(*platform)) return "'platform' is none of android, ios, linux and web";
    return {};
}

}  // namespace service
