#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace desktop {

// What a key does: the phone's back key, the aim's sweep, the launch, the window's fullscreen.
enum class KeyAction { BACK, AIM_LEFT, AIM_RIGHT, FIRE, FULLSCREEN };

// The names the settings file gives the actions ("back", "aimLeft", ...).
std::optional<KeyAction> actionNamed(const std::string& name);
const char* nameOf(KeyAction action);

// Whether SDL knows a key by this name ("Escape", "Space", "Left", "F11", "A"...), in any case.
bool isKnownKeyName(const std::string& name);

// Which key does what. By default Escape is back, Left and Right aim, Space and Return fire and
// F11 toggles fullscreen; Alt+Return toggles fullscreen whatever the bindings say, as on most
// desktops.
class KeyBindings {
public:
    KeyBindings();

    // Gives each named action the listed keys instead of its defaults (starting from the defaults).
    // An unknown action or key name is skipped; a key named for two actions stays with the first
    // of them in the order back, aimLeft, aimRight, fire, fullscreen; an action left without a key
    // keeps its default keys that no other action was given. Each of these is one line in the
    // returned warnings.
    std::vector<std::string> apply(const std::map<std::string, std::vector<std::string>>& keysByAction);

    std::optional<KeyAction> actionFor(const std::string& keyName, bool alt) const;

private:
    bool hasKey(KeyAction action) const;

    std::map<std::string, KeyAction> _actionByKey;  // lower-case key names
};

}  // namespace desktop
