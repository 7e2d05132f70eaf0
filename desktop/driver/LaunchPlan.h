#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "desktop/driver/DataDirs.h"
#include "desktop/driver/Options.h"
#include "desktop/driver/ScriptParser.h"
#include "game/replay/ReplayFile.h"

namespace driver {

// Everything checked before the program opens a window or touches a file: the options, the
// script, the data and resource directories.
struct LaunchPlan {
    Options options;
    std::vector<ScriptCommand> script;
    DataDirs dirs;
    std::string resourceRoot;
    // From the settings file: action name ("back", "fire"...) to SDL key names.
    std::map<std::string, std::vector<std::string>> keyBindings;
    // --replay: the checked recording; its data dir is a fresh one of ours when none was given,
    // removed at the end (`temporaryDataDir`).
    std::optional<replay::Replay> replay;
    std::string temporaryDataDir;
};

// Exit statuses.
inline constexpr int EXIT_DONE = 0;
inline constexpr int EXIT_RUN_FAILED = 1;
inline constexpr int EXIT_BAD_INPUT = 2;

// Fills `plan` and returns -1 when the program should run; otherwise the exit status, after
// printing --help, --version or the error (with a hint) as fits.
int prepareLaunch(int argc, char** argv, const std::string& builtInResources, LaunchPlan& plan);

}  // namespace driver
