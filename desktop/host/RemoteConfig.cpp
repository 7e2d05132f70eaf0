/*
 * Builds the two JSON texts the game receives, taking each from an override file where that file
 * supplies it and from the built-in configuration otherwise. load reads the file and passes both
 * texts to fromTexts, which parses them and lets partOf choose each part on its own.
 */
#include "desktop/host/RemoteConfig.h"

#include <json/json.h>

#include <optional>

#include "desktop/host/DataFiles.h"
#include "engine/core/Log.h"
#include "game/online/JsonText.h"

namespace desktop {
namespace {

// Text that parses but whose root is an array or number is refused too, because partOf looks parts
// up by key and JsonCpp allows that only on an object or null.
std::optional<Json::Value> parseObject(const std::string& text) {
    Json::Value root;
    std::string reason;
    if (!JsonText::parse(text, root, reason) || !root.isObject()) return std::nullopt;
    return root;
}

std::string compact(const Json::Value& value) {
    Json::StreamWriterBuilder writer;
    writer["indentation"] = "";
    return Json::writeString(writer, value);
}

// The override's part when it is an object, else the bundled one.
std::string partOf(const char* key, const Json::Value& bundled, const std::optional<Json::Value>& override) {
    if (override) {
        // The part is taken whole, never merged: a setting absent from an override's gameSettings
        // is not filled in from the bundled one.
        if ((*override)[key].isObject()) return compact((*override)[key]);
        engine::log("desktop host: the remote config has no object \"%s\"; using the built-in one", key);
    }
    return compact(bundled[key].isObject() ? bundled[key] : Json::Value(Json::objectValue));
}

}  // namespace

RemoteConfig RemoteConfig::fromTexts(const std::string& bundledText, const std::string* overrideText) {
    const Json::Value bundled = parseObject(bundledText).value_or(Json::Value(Json::objectValue));
    std::optional<Json::Value> override;
    if (overrideText) {
        // A failed parse leaves this empty, so partOf goes straight to the bundled parts without
        // logging again for each.
        override = parseObject(*overrideText);
        if (!override) engine::log("desktop host: the remote config does not parse; using the built-in one");
    }
    return {partOf("gameSettings", bundled, override), partOf("promotionApps", bundled, override)};
}

RemoteConfig RemoteConfig::load(const std::string& configDir) {
    const std::optional<std::string> override =
        configDir.empty() ? std::nullopt : readTextFile(joinPath(configDir, kRemoteConfigFile));
    return fromTexts(bundledRemoteConfig(), override ? &*override : nullptr);
}

}  // namespace desktop
