/*
 * Settles where the program keeps its data and configuration and where it reads its resources.
 * Both lookups take the environment as a function, so a caller can pass `processEnvironment()` or
 * a substitute. `resolveDataDirs` only works out paths; `createDataDirs` then takes its result,
 * makes the folders and proves them writable. Resources are looked up apart from this, with the
 * path from `runningExecutable()` as a last hint before the built-in root.
 */
#include "desktop/driver/DataDirs.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "desktop/host/DataFiles.h"
#include "engine/core/Log.h"

namespace driver {
namespace {

namespace fs = std::filesystem;

// An empty or relative value counts as unset, so the folders never depend on the working
// directory.
std::optional<std::string> absoluteEnv(const EnvLookup& getEnv, const char* name) {
    std::optional<std::string> value = getEnv(name);
    if (!value || value->empty() || (*value)[0] != '/') return std::nullopt;
    return value;
}

std::optional<std::string> homeDir(const EnvLookup& getEnv) {
    if (auto home = absoluteEnv(getEnv, "HOME")) return home;
    return std::nullopt;
}

// The size check keeps the root "/" from becoming an empty path.
std::string withoutTrailingSlash(std::string path) {
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    return path;
}

// From /home/u, "./saves/" becomes "/home/u/saves"; if the working directory can't be read, the
// path stays as given, less its trailing slash.
std::string absolute(const std::string& path) {
    std::error_code error;
    const fs::path made = fs::absolute(path, error);
    return withoutTrailingSlash(error ? path : made.lexically_normal().string());
}

}  // namespace

EnvLookup processEnvironment() {
    return [](const char* name) -> std::optional<std::string> {
        if (const char* value = std::getenv(name)) return std::string(value);
        // Only an unset HOME falls back to the user database: one set but empty is returned above,
        // and `absoluteEnv` then refuses it.
        if (std::string(name) == "HOME") {
            if (const passwd* entry = getpwuid(getuid()); entry && entry->pw_dir)
                return std::string(entry->pw_dir);
        }
        return std::nullopt;
    };
}

std::optional<DataDirs> resolveDataDirs(const std::string& dataDirOption, const EnvLookup& getEnv) {
    if (!dataDirOption.empty()) {
        const std::string dir = absolute(dataDirOption);
        return DataDirs{dir, dir + "/config.json"};
    }
    const std::optional<std::string> home = homeDir(getEnv);
    const std::optional<std::string> dataHome = absoluteEnv(getEnv, "XDG_DATA_HOME");
    const std::optional<std::string> configHome = absoluteEnv(getEnv, "XDG_CONFIG_HOME");
    // The home directory is needed only when at least one of the two variables is missing.
    if ((!dataHome || !configHome) && !home) return std::nullopt;
    DataDirs dirs;
    // With HOME=/home/u and XDG_DATA_HOME=/data/ alone, this gives /data/ovivolley and
    // /home/u/.config/ovivolley/config.json.
    dirs.dataDir = withoutTrailingSlash(dataHome ? *dataHome : *home + "/.local/share") + "/ovivolley";
    dirs.configFile =
        withoutTrailingSlash(configHome ? *configHome : *home + "/.config") + "/ovivolley/config.json";
    return dirs;
}

bool createDataDirs(const DataDirs& dirs, std::string& error) {
    // The data folder holds the device's identity and the saves: private when made here; one
    // given that exists (a shared folder, say) is the user's to keep as it is.
    if (!desktop::ensurePrivateDirectory(dirs.dataDir)) {
        error = "cannot make the directory '" + dirs.dataDir + "'";
        return false;
    }
    if (const std::string warning = desktop::othersCanWriteWarning(dirs.dataDir); !warning.empty())
        engine::logAt(engine::LogLevel::WARN, "%s", warning.c_str());
    for (const fs::path& dir : {fs::path(dirs.dataDir), fs::path(dirs.configFile).parent_path()}) {
        std::error_code made, checked;
        fs::create_directories(dir, made);
        // The folder's presence decides, not the result of creating it; `made` only adds the
        // reason to the message.
        if (!fs::is_directory(dir, checked)) {
            error = "cannot make the directory '" + dir.string() + "'" + (made ? ": " + made.message() : "");
            return false;
        }
        // A folder that was already there may be read-only.
        if (access(dir.c_str(), W_OK) != 0) {
            error = "cannot write in the directory '" + dir.string() + "'";
            return false;
        }
    }
    return true;
}

std::string runningExecutable() {
    std::error_code error;
    const fs::path self = fs::read_symlink("/proc/self/exe", error);
    return error ? std::string() : self.string();
}

std::optional<std::string> installedResourceRoot(const std::string& executable) {
    if (executable.empty()) return std::nullopt;
    std::error_code error;
    // Links are resolved first, so a link in /usr/bin to /opt/game/bin/play leads to
    // /opt/game/share/ovivolley.
    const fs::path real = fs::canonical(executable, error);
    if (error) return std::nullopt;
    const fs::path root = (real.parent_path() / ".." / "share" / "ovivolley").lexically_normal();
    if (!fs::is_directory(root, error)) return std::nullopt;
    return withoutTrailingSlash(root.string());
}

// The first match wins: option, environment, installed folder, built-in root. Only the installed
// folder is checked for existence.
std::string resolveResourceRoot(const std::string& option, const EnvLookup& getEnv,
                                const std::string& builtIn, const std::string& executable) {
    const auto chosen = [](const std::string& root, const char* why) {
        engine::logAt(engine::LogLevel::INFO, "resources: %s (%s)", root.c_str(), why);
        return root;
    };
    if (!option.empty()) return chosen(option, "--resources");
    if (auto env = getEnv("OVIVOLLEY_RESOURCES"); env && !env->empty())
        return chosen(*env, "OVIVOLLEY_RESOURCES");
    if (auto installed = installedResourceRoot(executable)) return chosen(*installed, "beside the program");
    return chosen(builtIn, "the build's");
}

}  // namespace driver
