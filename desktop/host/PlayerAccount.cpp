/*
 * Loads the sign-in once at construction and replaces it in keep(). Name and token are set
 * together, so an empty token stands for no account at all.
 */
#include "desktop/host/PlayerAccount.h"

#include <json/json.h>

#include "desktop/host/DataFiles.h"
#include "desktop/host/PlayerName.h"
#include "engine/core/Log.h"
#include "game/online/JsonText.h"

namespace desktop {

PlayerAccount::PlayerAccount(std::string path) : _path(std::move(path)) {
    load();
}

void PlayerAccount::load() {
    const std::optional<std::string> text = readTextFile(_path);
    if (!text) return;
    Json::Value root;
    std::string reason;
    // The order matters: members are looked up only once the root is known to be an object, and
    // strings are read only after their type is checked.
    const bool readable = JsonText::parse(*text, root, reason) && root.isObject() &&
                          root["name"].isString() && root["token"].isString() &&
                          !root["token"].asString().empty() &&
                          player_name::problemWith(root["name"].asString()).empty();
    if (!readable) {
        engine::log("desktop host: the player file '%s' is damaged; not signed in", _path.c_str());
        return;
    }
    _name = root["name"].asString();
    _token = root["token"].asString();
}

bool PlayerAccount::keep(const std::string& name, const std::string& token) {
    Json::Value root(Json::objectValue);
    root["name"] = name;
    root["token"] = token;
    Json::StreamWriterBuilder writer;
    // Memory changes only after the file is written, so a failed write leaves the old sign-in in
    // use.
    if (!writePrivateTextFile(_path, Json::writeString(writer, root) + "\n")) return false;
    _name = name;
    _token = token;
    return true;
}

}  // namespace desktop
