#include "desktop/host/DesktopHostConfig.h"

#include <cstdio>
#include <cstdlib>

#include "desktop/host/DataFiles.h"

// The build defines the project version for the desktop library; it is read here rather than in
// the header so that every user of the header sees the same defaults.
#ifndef OVIVOLLEY_VERSION
#define OVIVOLLEY_VERSION "0.0.0"
#endif

namespace desktop {
namespace {

// An XDG base directory: the variable when it holds an absolute path, else $HOME/<fallback>.
std::string baseDirectory(const char* variable, const char* fallback) {
    const char* value = std::getenv(variable);
    if (value && value[0] == '/') return value;
    const char* home = std::getenv("HOME");
    return joinPath(home && home[0] ? home : ".", fallback);
}

}  // namespace

std::string DesktopHostConfig::defaultAppVersion() {
    return OVIVOLLEY_VERSION;
}

std::string DesktopHostConfig::defaultBuildVersion() {
    int major = 0, minor = 0, patch = 0;
    std::sscanf(OVIVOLLEY_VERSION, "%d.%d.%d", &major, &minor, &patch);
    return std::to_string(major * 10000 + minor * 100 + patch);
}

DesktopHostConfig DesktopHostConfig::fromEnvironment() {
    DesktopHostConfig config;
    config.dataDir = joinPath(baseDirectory("XDG_DATA_HOME", ".local/share"), "ovivolley");
    config.configDir = joinPath(baseDirectory("XDG_CONFIG_HOME", ".config"), "ovivolley");
    return config;
}

}  // namespace desktop
