#pragma once

// The build-time secrets of the data protection. Their values come from CMake cache variables
// (OVIVOLLEY_CHECKSUM_SALT, OVIVOLLEY_SAVE_KEY, OVIVOLLEY_PICTURE_KEY_1/2) through one generated
// source; they must never reach a log line.
namespace BuildSettings {

// 12 letters or digits: prefix of every request checksum and marker of the saved plain text.
const char* checksumSalt();
// 32 letters or digits: the Blowfish key of the save text.
const char* saveKey();
// The web service's base URL (OVIVOLLEY_SERVICE_URL): scheme and host, no trailing slash.
const char* serviceUrl();

}  // namespace BuildSettings
