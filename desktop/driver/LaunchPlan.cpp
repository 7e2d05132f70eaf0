#include "desktop/driver/LaunchPlan.h"

#include <cstdio>
#include <filesystem>

#include "engine/core/Log.h"

namespace driver {
namespace {

int badInput(const std::string& message) {
    std::fprintf(stderr, "ovivolley: %s\n", message.c_str());
    return EXIT_BAD_INPUT;
}

std::string checkResourceRoot(const std::string& root) {
    std::error_code error;
    if (root.empty())
        return "no resource directory is known: give --resources DIR or set OVIVOLLEY_RESOURCES";
    if (!std::filesystem::is_directory(root, error)) {
        return "the resource directory '" + root +
               "' does not exist: give --resources DIR or set OVIVOLLEY_RESOURCES";
    }
    return {};
}

}  // namespace

int prepareLaunch(int argc, char** argv, const std::string& builtInResources, LaunchPlan& plan) {
    ParseResult parsed = parseOptions(argc, argv);
    if (!parsed.ok()) return badInput(parsed.error);
    plan.options = std::move(parsed.options);
    if (plan.options.help) {
        std::fputs(usageText().c_str(), stdout);
        return EXIT_DONE;
    }
    if (plan.options.version) {
        std::fputs(versionText().c_str(), stdout);
        return EXIT_DONE;
    }
    engine::setLogLevel(*engine::parseLogLevel(plan.options.logLevel));
    if (!plan.options.scriptFile.empty()) {
        ScriptParseResult script = loadScript(plan.options.scriptFile);
        if (!script.ok()) return badInput(script.error);
        plan.script = std::move(script.commands);
    }
    const EnvLookup env = processEnvironment();
    plan.resourceRoot = resolveResourceRoot(plan.options.resourcesDir, env, builtInResources);
    if (std::string error = checkResourceRoot(plan.resourceRoot); !error.empty()) return badInput(error);

    const std::optional<DataDirs> dirs = resolveDataDirs(plan.options.dataDir, env);
    if (!dirs) return badInput("no home directory is known: give --data-dir DIR");
    plan.dirs = *dirs;
    std::string error;
    if (!createDataDirs(plan.dirs, error)) return badInput(error);
    return -1;
}

}  // namespace driver
