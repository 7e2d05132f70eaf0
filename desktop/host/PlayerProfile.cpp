#include "desktop/host/PlayerProfile.h"

#include <json/json.h>

#include <memory>

#include "desktop/host/DataFiles.h"
#include "engine/core/Log.h"

namespace desktop {
namespace {

std::string keptPlayerId(const std::string& text) {
    Json::CharReaderBuilder builder;
    std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    Json::Value root;
    std::string errors;
    if (!reader->parse(text.data(), text.data() + text.size(), &root, &errors) || !root.isObject()) return "";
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
    _playerId = profile["playerId"].asString();
    return true;
}

}  // namespace desktop
