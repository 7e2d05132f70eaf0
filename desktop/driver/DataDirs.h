#pragma once

#include <functional>
#include <optional>
#include <string>

namespace driver {

// Where the game keeps what it writes, and where its desktop settings file is.
struct DataDirs {
    std::string dataDir;     // absolute, no trailing '/'
    std::string configFile;  // config.json
};

// `--data-dir` wins and holds the config too (so a test touches nothing else); otherwise the
// XDG base directories, whose relative values the XDG rules say to ignore, then ~/.local/share
// and ~/.config. `getEnv` gives an environment variable or nullopt. Nullopt when no home is known.
using EnvLookup = std::function<std::optional<std::string>(const char* name)>;
std::optional<DataDirs> resolveDataDirs(const std::string& dataDirOption, const EnvLookup& getEnv);
EnvLookup processEnvironment();

// Creates the data directory (and the config file's folder); false with a message when it cannot.
bool createDataDirs(const DataDirs& dirs, std::string& error);

// The running program's path with every link resolved; empty when the system does not tell.
std::string runningExecutable();

// `share/ovivolley` beside the `bin` folder of `executable` (links resolved), where an install puts
// the resources; nullopt when that folder does not exist, as in a build tree.
std::optional<std::string> installedResourceRoot(const std::string& executable);

// The resource root: `--resources`, else OVIVOLLEY_RESOURCES, else the installed layout beside
// `executable`, so that an installed or copied prefix runs as it is, else the path the build baked in.
std::string resolveResourceRoot(const std::string& option, const EnvLookup& getEnv, const std::string& builtIn,
                                const std::string& executable = runningExecutable());

}  // namespace driver
