/*
 * Gives the desktop player a lasting local identity. signIn takes the id from the profile file, or
 * makes a new one and writes it there.
 */
#include "desktop/host/PlayerProfile.h"

#include <json/json.h>

#include "desktop/host/DataFiles.h"
#include "engine/core/Log.h"
#include "game/online/JsonText.h"

namespace desktop {
namespace {

// Unparsable text, a missing id and one that is not a UUID all give "", which signIn takes as no
// profile and replaces.
std::string keptPlayerId(const std::string& text) {
    Json::Value root;
    std::string reason;
    if (!JsonText::parse(text, root, reason) || !root.isObject()) return "";
    const std::string id = root["playerId"].isString() ? root["playerId"].asString() : "";
    return isUuid(id) ? id : "";
}

}  // namespace

PlayerProfile::PlayerProfile(std::string path) : _path(std::move(path)) {}

bool PlayerProfile::signIn() {
    if (const auto text = readTextFile(_path)) _playerId = keptPlayerId(*text);
    if (!_playerId.empty()) return true;
    Json::Value profile(Json::objectValue);
    profile["playerId"] = makeUuid();
    profile["name"] = "Player";
    Json::StreamWriterBuilder writer;
    if (!writeTextFile(_path, Json::writeString(writer, profile) + "\n")) {
        engine::log("desktop host: cannot keep the local player profile");
        return false;
    }
    // Adopted only after the write succeeded, so a failed sign-in leaves the id empty.
    _playerId = profile["playerId"].asString();
    return true;
}

}  // namespace desktop
