#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace driver {

// The program's settings file (config.json): what a player sets once rather than on every
// command line. Every field is optional:
//   {"screen": "768x1024", "fullscreen": true, "logLevel": "info",
//    "keys": {"fire": ["Space", "Return"], "aimLeft": ["Left", "A"]}}
// A field that is not sound is left out with a warning; the others still apply.
struct ProgramSettings {
    std::optional<int> screenWidth, screenHeight;  // as --screen
    std::optional<bool> fullscreen;                // as --fullscreen
    std::optional<std::string> logLevel;           // as --log-level
    // Action (one of keyActions()) to SDL key names, trimmed; the names are checked by the keyboard.
    std::map<std::string, std::vector<std::string>> keyBindings;
};

struct ProgramSettingsResult {
    ProgramSettings settings;
    std::vector<std::string> warnings;  // one line each, naming the file and the field
};

// The actions a key can be bound to.
const std::vector<std::string>& keyActions();

// `fileName` names the file in the warnings.
ProgramSettingsResult parseProgramSettings(const std::string& text, const std::string& fileName);
// A missing file is the defaults and no warning; one that cannot be read is a warning.
ProgramSettingsResult loadProgramSettings(const std::string& path);

}  // namespace driver
