/*
 * Looks up a member, checks that the library can convert it, and only then converts; failing
 * either check gives the caller's fallback.
 */
#include "game/online/JsonRead.h"

namespace JsonRead {
namespace {

// find throws on a value that is neither an object nor null, hence the type test. A JSON null
// counts as absent, so the caller's fallback wins over the library's own "" or 0.
const Json::Value* member(const Json::Value& root, const char* key) {
    if (!root.isObject()) return nullptr;
    const Json::Value* value = root.find(key, key + std::char_traits<char>::length(key));
    return value && !value->isNull() ? value : nullptr;
}

}  // namespace

std::string asString(const Json::Value& root, const char* key, const std::string& fallback) {
    const Json::Value* value = member(root, key);
    if (!value || !value->isConvertibleTo(Json::stringValue)) return fallback;
    return value->asString();
}

int asInt(const Json::Value& root, const char* key, int fallback) {
    const Json::Value* value = member(root, key);
    // 2.7 passes and gives 2, true gives 1, but the text "5" is not convertible and gives the
    // fallback.
    if (!value || !value->isConvertibleTo(Json::intValue)) return fallback;
    return value->asInt();
}

bool asBool(const Json::Value& root, const char* key, bool fallback) {
    const Json::Value* value = member(root, key);
    if (!value || !value->isConvertibleTo(Json::booleanValue)) return fallback;
    return value->asBool();
}

}  // namespace JsonRead
