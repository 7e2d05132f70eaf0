/*
 * Cuts the first line off a replay, parses it as JSON and checks it field by field, stopping at
 * the first fault. Values are copied into the result only after every check has passed, so a
 * caller gets a whole header or none, with a reason and the field at fault.
 */
#include "service/ReplayHeader.h"

#include "service/JsonObject.h"

namespace service {
namespace {

ReplayHeaderRead malformed(const std::string& detail) {
    return {std::nullopt, "malformed", detail};
}

// A number written 3.0 counts as whole, 3.5 does not. isInt64 comes before asInt64, which throws
// on a value out of range.
bool isWhole(const Json::Value& value, int64_t min, int64_t max) {
    return value.isIntegral() && value.isInt64() && value.asInt64() >= min && value.asInt64() <= max;
}

bool isLowerHex(const std::string& text, size_t length) {
    if (text.size() != length) return false;
    for (char c : text)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    return true;
}

}  // namespace

ReplayHeaderRead readReplayHeader(const std::string& replay, int64_t maxFrames) {
    const size_t end = replay.find('\n');
    // A text without a line break is taken whole as the header, if it fits the cap.
    if (end == std::string::npos && replay.size() > kMaxHeaderBytes) return malformed("no header line");
    if (end != std::string::npos && end > kMaxHeaderBytes) return malformed("header line too long");
    std::string line = replay.substr(0, end);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const auto root = parseJsonObject(line, 16);
    if (!root) return malformed("header is no JSON object");
    // Const matters: looking up a missing key then gives null, which fails the type checks below,
    // and adds nothing to the object.
    const Json::Value& v = *root;
    if (!v["format"].isString() || v["format"].asString() != "ovivolley-replay") return malformed("format");
    if (!isWhole(v["version"], 1, 1)) return malformed("version");
    for (const char* key : {"ticket", "name", "device", "pack", "client"})
        if (!v[key].isString()) return malformed(key);
    if (!isWhole(v["rules"], 1, INT32_MAX)) return malformed("rules");
    if (!isWhole(v["seed"], 0, INT32_MAX)) return malformed("seed");
    if (!isWhole(v["mode"], 0, 1)) return malformed("mode");
    if (!isWhole(v["skill"], 1, 3)) return malformed("skill");
    if (!isWhole(v["claimed"], 0, INT64_MAX)) return malformed("claimed");
    if (!isWhole(v["frames"], 1, INT64_MAX)) return malformed("frames");
    // Type and size are checked before the elements are indexed.
    const Json::Value& screen = v["screen"];
    if (!screen.isArray() || screen.size() != 2 || !isWhole(screen[0], 200, 8192) ||
        !isWhole(screen[1], 200, 8192))
        return malformed("screen");
    if (!isLowerHex(v["pack"].asString(), 64)) return malformed("pack");
    if (!v["start"].isObject()) return malformed("start");
    // Last, so a header with another fault is called malformed even when its frame count is too
    // high. A count equal to maxFrames passes.
    if (v["frames"].asInt64() > maxFrames) return {std::nullopt, "too many frames", "frames"};
    ReplayHeader header;
    header.rules = v["rules"].asInt64();
    header.ticket = v["ticket"].asString();
    header.seed = v["seed"].asInt64();
    // The range checks above make the narrowing to int lossless.
    header.mode = static_cast<int>(v["mode"].asInt64());
    header.skill = static_cast<int>(v["skill"].asInt64());
    header.claimed = v["claimed"].asInt64();
    header.frames = v["frames"].asInt64();
    header.name = v["name"].asString();
    header.device = v["device"].asString();
    header.client = v["client"].asString();
    return {header, "", ""};
}

}  // namespace service
