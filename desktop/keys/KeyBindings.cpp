/*
 * Maps key names to game actions and lets settings replace the defaults. One static table holds
 * each action's settings name and default keys, and its order settles conflicts. The constructor
 * fills a map from lower-case key name to action; apply rebuilds that map from the settings and
 * returns its complaints as text instead of failing. Lookups lower-case the incoming name the same
 * way, so case never matters for keys, while action names must match exactly.
 */
#include "desktop/keys/KeyBindings.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cctype>

namespace desktop {
namespace {

struct NamedAction {
    const char* name;
    KeyAction action;
    std::vector<const char*> defaultKeys;
};

const std::vector<NamedAction>& actionTable() {
    // "AC Back" is what a phone's back key or a keyboard's browser-back key reports.
    static const std::vector<NamedAction> table = {
        {"back", KeyAction::BACK, {"Escape", "AC Back"}},
        {"aimLeft", KeyAction::AIM_LEFT, {"Left"}},
        {"aimRight", KeyAction::AIM_RIGHT, {"Right"}},
        {"fire", KeyAction::FIRE, {"Space", "Return", "Keypad Enter"}},
        {"fullscreen", KeyAction::FULLSCREEN, {"F11"}},
    };
    return table;
}

std::string lowerCase(std::string text) {
    // The lambda takes unsigned char because tolower is undefined for negative char values, which
    // non-ASCII bytes can be.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

bool isReturnKey(const std::string& lowerName) {
    return lowerName == "return" || lowerName == "keypad enter";
}

}  // namespace

std::optional<KeyAction> actionNamed(const std::string& name) {
    for (const NamedAction& entry : actionTable()) {
        if (name == entry.name) return entry.action;
    }
    return std::nullopt;
}

const char* nameOf(KeyAction action) {
    for (const NamedAction& entry : actionTable()) {
        if (entry.action == action) return entry.name;
    }
    return "";
}

bool isKnownKeyName(const std::string& name) {
    if (name.size() == 1) return std::isgraph(static_cast<unsigned char>(name[0])) != 0;
    // A table lookup: it needs no video subsystem, so scripts and settings are checked up front.
    return !name.empty() && SDL_GetScancodeFromName(name.c_str()) != SDL_SCANCODE_UNKNOWN;
}

KeyBindings::KeyBindings() {
    for (const NamedAction& entry : actionTable()) {
        for (const char* key : entry.defaultKeys) _actionByKey[lowerCase(key)] = entry.action;
    }
}

std::vector<std::string> KeyBindings::apply(const std::map<std::string, std::vector<std::string>>& keysByAction) {
    std::vector<std::string> warnings;
    std::map<std::string, KeyAction> given;  // the keys the settings name, lower-case
    // Holds addresses of entries in the static table, so the find further down compares identity,
    // not content.
    std::vector<const NamedAction*> named;
    // In the table's order, so that a key named for two actions stays with the same one every time.
    for (const NamedAction& entry : actionTable()) {
        const auto keys = keysByAction.find(entry.name);
        if (keys == keysByAction.end()) continue;
        named.push_back(&entry);
        for (const std::string& key : keys->second) {
            if (!isKnownKeyName(key)) {
                warnings.push_back("unknown key name '" + key + "' for " + entry.name);
                continue;
            }
            // emplace keeps the first owner. With aimLeft given "x" and fire given "X", aimLeft is
            // handled first and keeps the key, and fire gets a warning. Repeating a key within one
            // action is silent.
            const auto [taken, fresh] = given.emplace(lowerCase(key), entry.action);
            if (!fresh && taken->second != entry.action) {
                warnings.push_back("key '" + key + "' is given to both " + nameOf(taken->second) + " and " +
                                   entry.name + "; it stays with " + nameOf(taken->second));
            }
        }
    }
    for (const auto& [actionName, keys] : keysByAction) {
        if (!actionNamed(actionName)) warnings.push_back("unknown key action '" + actionName + "'");
    }
    // Replaces the whole map, so nothing from an earlier apply survives; the loop below puts
    // defaults back only for actions that still have no key. If the settings say only fire =
    // "Left", Space stops firing, aimLeft ends up with no key and a warning, and back, aimRight
    // and fullscreen regain their defaults.
    _actionByKey = given;
    // An action the settings leave without a key keeps its own keys, except those given to another.
    for (const NamedAction& entry : actionTable()) {
        if (hasKey(entry.action)) continue;
        for (const char* key : entry.defaultKeys) {
            if (!given.count(lowerCase(key))) _actionByKey[lowerCase(key)] = entry.action;
        }
        // Tells an action listed with no usable key, which deserves a warning, from one the
        // settings never mention, which gets its defaults silently.
        const bool wasNamed = std::find(named.begin(), named.end(), &entry) != named.end();
        if (wasNamed && hasKey(entry.action)) {
            warnings.push_back(std::string(entry.name) + " is left without a key; it keeps its default keys");
        } else if (!hasKey(entry.action)) {
            warnings.push_back(std::string(entry.name) +
                               " has no key: its default keys are given to other actions");
        }
    }
    return warnings;
}

bool KeyBindings::hasKey(KeyAction action) const {
    return std::any_of(_actionByKey.begin(), _actionByKey.end(),
                       [action](const auto& binding) { return binding.second == action; });
}

std::optional<KeyAction> KeyBindings::actionFor(const std::string& keyName, bool alt) const {
    const std::string key = lowerCase(keyName);
    // Checked before the map, so Alt with either Return key cannot be rebound. For other keys alt
    // is ignored.
    if (alt && isReturnKey(key)) return KeyAction::FULLSCREEN;
    const auto found = _actionByKey.find(key);
    if (found == _actionByKey.end()) return std::nullopt;
    return found->second;
}

}  // namespace desktop
