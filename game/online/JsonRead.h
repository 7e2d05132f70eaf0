#pragma once

#include <json/value.h>

#include <string>

// Reads a member through the JSON library's conversions, as the records expect, but a value the
// library cannot convert (an object where a string is expected, a number out of range) gives the
// default instead of an exception: host and server texts are outside input.
namespace JsonRead {

std::string asString(const Json::Value& root, const char* key, const std::string& fallback = "");
int asInt(const Json::Value& root, const char* key, int fallback = 0);
bool asBool(const Json::Value& root, const char* key, bool fallback = false);

}  // namespace JsonRead
