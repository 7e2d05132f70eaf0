#pragma once

#include <string>

namespace service {

// The checksum covers the signed fields joined with nothing between them, so characters moved
// from one field to its neighbour keep it: each field is held to its own form instead. A device
// id is a UUID (8-4-4-4-12 hexadecimal digits, either case: the desktop and browser editions
// make lower-case ones, phones' vendor ids are upper-case) or 16 hexadecimal digits (an Android
// id); both have a fixed length, so no character can move across an id's end. A platform is one
// the game's hosts name: "android", "ios", "linux" or "web".
bool isDeviceId(const std::string& text);
bool isKnownPlatform(const std::string& text);

// Why a request's device fields are refused, "" when they are good; `platform` null where the
// request carries none.
std::string deviceFieldsFault(const std::string& deviceId, const std::string* platform = nullptr);

}  // namespace service
